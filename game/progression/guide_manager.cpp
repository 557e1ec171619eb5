#include "game/progression/guide_manager.hpp"

#include <algorithm>
#include <cmath>

#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/resources.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/draw_order.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {
namespace {

using engine::Vec2;
using Quorlan::Utils;

constexpr float kPi = 3.14159265f;
// The glove picture's fingertip, as a share of its size: the hand points up and to the left.
constexpr Vec2 kFingertip{26.0f / 112, 10.0f / 112};
constexpr float kTapReach = 24;  // how far the finger rises between two taps, canvas pixels

float Smooth(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return k * k * (3 - 2 * k);
}

// A monster the player could pick up now: on its place, neither flying nor merging.
bool Free(const Plane* plane) {
    return plane && !plane->flying && !plane->IsMerging();
}

engine::Animator* MakeHand(engine::Scene& scene, engine::GameObject* canvas, const char* name) {
    engine::GameObject* root = scene.CreateObject(std::string("Guide.") + name, canvas);
    auto* hand = root->AddComponent<GuideHand>();
    engine::GameObject* glove = scene.CreateObject("Glove", root);
    hand->glove = glove->AddComponent<engine::UIImage>();
    hand->up = scene.engine().resources().LoadSprite("UI/hand");
    hand->down = scene.engine().resources().LoadSprite("UI/hand_down");
    hand->glove->sprite = hand->up;
    hand->glove->size = {GuideHand::kSize, GuideHand::kSize};
    hand->glove->preserveAspect = true;
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState(GuideHand::kState,
                       {GuideHand::kLoop, true, [hand](engine::GameObject&, float t) { hand->Sample(t); }});
    // The gesture only moves the glove's picture: where nothing is drawn it is not played. What
    // the hand points at is aimed all the same.
    if (!scene.engine().renderer().DrawsPictures()) animator->SetEnabled(false);
    root->SetActive(false);
    return animator;
}

}  // namespace

void GuideHand::Sample(float t) {
    if (!glove) return;
    // A target too near the lower edge for the glove to hang below it is pointed at from above.
    const float lowest = gesture == Gesture::Drag ? std::max(from.y, to.y) : to.y;
    const bool fromAbove =
        lowest + kSize * (1 - kFingertip.y) * 1.1f + kTapReach > engine().camera().screenSize.y;
    glove->sprite = fromAbove ? down : up;
    glove->pivot = fromAbove ? Vec2{kFingertip.x, 1 - kFingertip.y} : kFingertip;
    Vec2 at = to;
    float scale = 1, alpha = 1;
    if (gesture == Gesture::Tap) {
        // Two taps a loop: the finger rises from the target and comes down on it again.
        const float phase = std::fmod(t, kLoop / 2) / (kLoop / 2);
        const float lift = 0.5f + 0.5f * std::cos(2 * kPi * phase);
        at = to + Vec2{kTapReach, fromAbove ? -kTapReach : kTapReach} * lift;
        scale = 0.9f + 0.1f * lift;
    } else {
        // Appear on `from` and press, draw the finger over to `to`, lift, fade away.
        constexpr float kPress = 0.25f, kMove = 1.15f, kLift = 1.35f;
        if (t < kPress) {
            at = from;
            alpha = t / kPress;
            scale = 1.1f - 0.18f * Smooth(t / kPress);
        } else if (t < kMove) {
            at = from + (to - from) * Smooth((t - kPress) / (kMove - kPress));
            scale = 0.92f;
        } else {
            scale = 0.92f + 0.13f * Smooth((t - kMove) / (kLift - kMove));
            alpha = t < kLift ? 1 : 1 - Smooth((t - kLift) / (kLoop - kLift));
        }
    }
    glove->transform().localPosition = {at.x, at.y, 0};
    glove->transform().localScale = {scale, scale, 1};
    glove->color.a = alpha;
}

GuideManager* GuideManager::Build(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateObject("GuideManager");
    root->AddComponent<engine::Canvas>()->sortingOrder = draw::kGuideHands;
    auto* guide = root->AddComponent<GuideManager>();
    guide->buyGuide = MakeHand(scene, root, "buy");
    guide->mergeGuide = MakeHand(scene, root, "merge");
    guide->startGuide = MakeHand(scene, root, "start");
    guide->returnGuide = MakeHand(scene, root, "return");
    guide->buyHand = guide->buyGuide->GetComponent<GuideHand>();
    guide->mergeHand = guide->mergeGuide->GetComponent<GuideHand>();
    guide->startHand = guide->startGuide->GetComponent<GuideHand>();
    guide->returnHand = guide->returnGuide->GetComponent<GuideHand>();
    return guide;
}

void GuideManager::Show(engine::Animator* hand) {
    if (!hand || hand->gameObject()->activeSelf()) return;
    hand->gameObject()->SetActive(true);
    SetResting(false);
    Update();  // aimed before its first picture is taken
    hand->Play(GuideHand::kState);
}

void GuideManager::Hide(engine::Animator* hand) {
    if (hand) hand->gameObject()->SetActive(false);
}

void GuideManager::HideGuides() {
    for (engine::Animator* hand : {buyGuide, mergeGuide, startGuide, returnGuide}) Hide(hand);
}

void GuideManager::UpdateAfter(float time) {
    StartRoutine(IEUpdateGuide(time));
}

engine::Routine GuideManager::IEUpdateGuide(float time) {
    co_await engine::WaitSeconds{time};
    while (HomeController::instance && HomeController::instance->IsDialogShowed())
        co_await engine::WaitSeconds{kDialogRetry};
    if (Utils::GetBuyedPlane() < kPurchases) {
        Show(buyGuide);
    } else if (!Utils::GetMergedPlane()) {
        Hide(buyGuide);
        Show(mergeGuide);
    } else if (!Utils::GetRunnedPlane()) {
        Hide(buyGuide);
        Hide(mergeGuide);
        Show(startGuide);
    } else if (!Utils::GetReturnedPlane()) {
        Hide(buyGuide);
        Hide(mergeGuide);
        Hide(startGuide);
        Show(returnGuide);
    } else {
        HideGuides();
    }
}

std::string GuideManager::ShownHand() const {
    const std::pair<const engine::Animator*, const char*> hands[] = {
        {buyGuide, "buy"}, {mergeGuide, "merge"}, {startGuide, "start"}, {returnGuide, "return"}};
    for (const auto& [hand, name] : hands)
        if (hand && hand->gameObject()->activeSelf()) return name;
    return "";
}

void GuideManager::Update() {
    // Each hand names one thing; when it is not there (the pair was sold, nothing stands on the
    // board, no copy is out), the hand shows the step that brings it back.
    bool shown = false;
    const auto showing = [&shown](const engine::Animator* hand) {
        const bool on = hand && hand->gameObject()->activeSelf();
        shown |= on;
        return on;
    };
    if (showing(buyGuide)) AimAtBuy(*buyHand);
    if (showing(mergeGuide) && !AimAtMerge(*mergeHand)) AimAtBuy(*mergeHand);
    if (showing(startGuide) && !AimAtStart(*startHand)) AimAtBuy(*startHand);
    if (showing(returnGuide) && !AimAtReturn(*returnHand) && !AimAtStart(*returnHand)) AimAtBuy(*returnHand);
    // With no hand on screen there is nothing to aim until one is shown again.
    if (!shown) SetResting(true);
}

Vec2 GuideManager::OnScreen(engine::Vec3 world) const {
    return engine().camera().WorldToScreen(world);
}

void GuideManager::AimAtBuy(GuideHand& hand) const {
    hand.gesture = GuideHand::Gesture::Tap;
    if (!buyButton) return;
    const engine::Rect r = buyButton->CanvasRect();
    // On the button's word, clear of the price beneath it.
    hand.to = {r.x + r.w * 0.5f, r.y + r.h * 0.4f};
}

bool GuideManager::AimAtMerge(GuideHand& hand) const {
    const HomeController* home = HomeController::instance;
    if (!home || !home->parkingManager || !GameConfigs::intance) return false;
    const auto& places = home->parkingManager->places;
    for (size_t i = 0; i < places.size(); ++i) {
        const Plane* a = places[i]->GetPlane();
        if (!Free(a) || a->tier >= GameConfigs::intance->MaxTier()) continue;
        for (size_t j = i + 1; j < places.size(); ++j) {
            const Plane* b = places[j]->GetPlane();
            if (!Free(b) || b->tier != a->tier) continue;
            // From place to place, so that the hand does not chase a monster the player holds.
            hand.gesture = GuideHand::Gesture::Drag;
            hand.from = OnScreen(a->StandingPoint(places[i]));
            hand.to = OnScreen(b->StandingPoint(places[j]));
            return true;
        }
    }
    return false;
}

bool GuideManager::AimAtStart(GuideHand& hand) const {
    const HomeController* home = HomeController::instance;
    if (!home || !home->parkingManager) return false;
    for (const ParkingPlace* place : home->parkingManager->places) {
        const Plane* plane = place->GetPlane();
        if (!Free(plane)) continue;
        hand.gesture = GuideHand::Gesture::Drag;
        hand.from = OnScreen(plane->StandingPoint(place));
        hand.to = OnScreen(battlePoint);
        return true;
    }
    return false;
}

bool GuideManager::AimAtReturn(GuideHand& hand) const {
    // The monster in battle stays half seen on its place, and a tap there calls its copy home.
    const HomeController* home = HomeController::instance;
    if (!home || !home->parkingManager) return false;
    for (const ParkingPlace* place : home->parkingManager->places) {
        const Plane* plane = place->GetPlane();
        const FlyPlane* copy = plane ? plane->flyPlane.get() : nullptr;
        if (!plane || !plane->flying || !copy || copy->returning) continue;
        hand.gesture = GuideHand::Gesture::Tap;
        hand.to = OnScreen(plane->StandingPoint(place));
        return true;
    }
    return false;
}

}  // namespace game
