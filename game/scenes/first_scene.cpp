/*
 * Runs the title screen and the way out of it. BuildFirstScene puts the controller, the
 * background, up to three bobbing monsters, the title texts and the play button into the scene. A
 * click on that button goes through GoToScene, which either loads the next scene directly or
 * creates a ScreenFader that outlives the old scene and asks for the load itself once the screen
 * is black. The monsters come from the loaded tables by tier, so without tables the screen is
 * built with none.
 */
#include "game/scenes/first_scene.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/config_rows.hpp"
#include "economy/game_configs.hpp"
#include "engine/runtime/clock.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/single_instance.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/dialog_controller.hpp"
#include "game/resources/game_resources.hpp"
#include "game/scenes/draw_order.hpp"
#include "game/scenes/home_layout.hpp"
#include "game/scenes/scenes.hpp"
#include "game/ui/text_styles.hpp"

namespace game {

FirstSceneController* FirstSceneController::instance = nullptr;

void FirstSceneController::Awake() {
    // Only the controller that gets hold of `instance` goes on to the preparation; another one
    // stops here.
    if (!engine::ClaimInstance(instance, this)) return;
    PrepareFromFirstScene(engine());
}

void FirstSceneController::Update() {
    if (!engine().input().GetKeyDown(engine::Key::Back)) return;
    if (DialogController::instance && DialogController::instance->IsDialogShowing()) return;
    engine().RequestQuit();
}

void FirstSceneController::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

namespace {

// A black veil over everything that fades in, loads the next scene, and fades away on it. While
// it is up it takes every press, so nothing is clicked twice on the way out.
class ScreenFader : public engine::Component {
  public:
    static constexpr float kSeconds = 0.3f;
    int target = 0;
    engine::UIImage* veil = nullptr;

    void Update() override {
        // The share of a full fade this frame covers: a frame of 0.06 s gives 0.2, so five such
        // frames fade the veil completely, in either direction.
        const float step = static_cast<float>(engine().clock().deltaTime) / kSeconds;
        switch (state_) {
            case State::Out:
                veil->color.a = std::min(1.0f, veil->color.a + step);
                if (veil->color.a >= 1) {
                    // Leaving Out before the request means the load is asked for once, not again
                    // on every frame the veil stays black.
                    state_ = State::Loading;
                    engine().LoadScene(target);
                }
                break;
            case State::Loading:
                // A scene that would not load leaves us where we were; lift the veil anyway.
                waited_ += static_cast<float>(engine().clock().deltaTime);
                // The fader is carried across the load, so its own scene's index tells when the
                // target has arrived. Failing that, the wait ends after more than one second.
                if (scene()->buildIndex() == target || waited_ > 1) state_ = State::In;
                break;
            case State::In:
                veil->color.a = std::max(0.0f, veil->color.a - step);
                // A scene change does not remove this object, so it has to destroy itself, veil
                // and canvas included.
                if (veil->color.a <= 0) scene()->Destroy(gameObject());
                break;
        }
    }

  private:
    enum class State { Out, Loading, In };
    State state_ = State::Out;
    float waited_ = 0;
};

// Monsters on the title screen bob gently, each to its own beat.
class Bob : public engine::Component {
  public:
    float phase = 0;
    // The resting position is read once, so it must be set before Start; a later move from outside
    // would be overwritten by Update.
    void Start() override { base_ = transform().localPosition; }
    void Update() override {
        const float t = static_cast<float>(engine().time()) * 2.2f + phase;
        // Offset from the fixed base rather than from the current position, so the bob cannot
        // drift: it stays within 0.12 above or below.
        transform().localPosition = base_ + engine::Vec3(0, 0.12f * std::sin(t), 0);
    }

  private:
    engine::Vec3 base_;
};

// The monster that stands for a tier (its first in the table), or 0 without tables.
int FaceOfTier(int tier) {
    if (!GameConfigs::intance) return 0;
    auto it = GameConfigs::intance->tierToMonsterData.find(tier);
    // A tier that is absent and a tier with an empty list both give 0, which FirstScenePictures
    // takes as no picture.
    return it == GameConfigs::intance->tierToMonsterData.end() || it->second.empty() ? 0 : it->second[0].id;
}

}  // namespace

void GoToScene(engine::Engine& engine, engine::Scene& from, int buildIndex, bool useScreenFader) {
    if (!useScreenFader) {
        engine.LoadScene(buildIndex);
        return;
    }
    from.Build([&] {
        engine::GameObject* root = from.CreateObject("ScreenFader");
        root->AddComponent<engine::Canvas>()->sortingOrder = draw::kScreenFader;
        auto* veil = root->AddComponent<engine::UIImage>();
        root->transform.localPosition = {640, 360, 0};
        veil->size = {1280, 720};
        veil->color = {0, 0, 0, 0};
        veil->raycastTarget = true;
        auto* fader = root->AddComponent<ScreenFader>();
        // Both fields must be set before the fader's first Update, which uses the veil without a
        // null check.
        fader->target = buildIndex;
        fader->veil = veil;
        from.DontDestroyOnLoad(root);
    });
}

void ButtonPlay::OnButtonClick() {
    MyButton::OnButtonClick();
    GoToScene(engine(), *scene(), gotoIndex, useScreenFader);
}

std::vector<std::string> FirstScenePictures() {
    std::vector<std::string> out;
    // The order decides place and height in BuildFirstScene: 14 left, 30 in the middle, 1 right. A
    // tier without a monster is left out and the later ones move up, so without tier 14 the
    // monster of tier 30 stands left at height 2.6.
    for (int tier : {14, 30, 1})
        if (const int id = FaceOfTier(tier)) out.push_back("Monsters/" + std::to_string(id));
    return out;
}

void BuildFirstScene(engine::Scene& s) {
    s.CreateObject("FirstSceneController")->AddComponent<FirstSceneController>();
    AddBackground(s);

    // Three monsters of the game on parade: a middling one, a grand one and a baby.
    const float heights[] = {2.6f, 3.4f, 2.2f};
    const std::vector<std::string> pictures = FirstScenePictures();
    MakePicturesAhead(pictures);  // side by side, unless the window asked for them already
    // The bound of 3 keeps the index inside `heights`, should the list of pictures ever grow.
    for (size_t i = 0; i < pictures.size() && i < 3; ++i) {
        engine::GameObject* m = s.CreateObject("Monster" + std::to_string(i + 1));
        // The x positions come out as -4.4, 0 and 4.4, and the middle monster stands 0.4 higher
        // than its neighbours.
        m->transform.localPosition = {-4.4f + 4.4f * i, i == 1 ? -0.35f : -0.75f, 0};
        auto* sr = m->AddComponent<engine::SpriteRenderer>();
        sr->sprite = s.engine().resources().LoadSprite(pictures[i]);
        sr->sortingOrder = draw::kTitleMonster;
        SetWorldHeight(m, sr->sprite, heights[i]);
        // Phases of 0, 1.9 and 3.8 radians keep the three from moving in step.
        m->AddComponent<Bob>()->phase = 1.9f * static_cast<float>(i);
    }

    engine::GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::UIText* title = AddText(s, canvas, "Title", "Mergelings", {640, 150}, 104, true);
    title->SetStyle(text_styles::kTitle);
    title->size = {1100, 140};
    engine::UIText* tagline = AddText(s, canvas, "Tagline", "merge them, send them flying, collect the coins",
                                      {640, 238}, 28, true);
    tagline->SetStyle(text_styles::kTagline);
    tagline->size = {1100, 40};

    engine::UIButton* play = AddButton(s, canvas, "ButtonPlay", "UI/button", {640, 586}, {320, 116});
    AddText(s, play->gameObject(), "Label", "PLAY", {0, -4}, 52, true)->SetStyle(text_styles::kPlayLabel);
    auto* bp = play->gameObject()->AddComponent<ButtonPlay>();
    bp->gotoIndex = kHomeSceneIndex;
    bp->useScreenFader = true;
}

}  // namespace game
