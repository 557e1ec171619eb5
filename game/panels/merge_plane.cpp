#include "game/panels/merge_plane.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/big_part_number.hpp"
#include "economy/game_configs.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/dialog_widgets.hpp"
#include "game/battle/lap_rules.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/panels/panel.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;
using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265f;
// Where things stand in the content area (its centre is the origin, y down): the two merged
// monsters at the left with a plus between them, an equals sign, the new one at the right.
constexpr Vec2 kLeft{-205, -30}, kRight{-75, -30}, kCenter{150, -40};
constexpr float kFromSize = 112, kNewSize = 180, kSparkleSize = 250;
// The clip: the two lean together, then the new one pops in as its ghost swells and fades.
constexpr float kLeanFrom = 0.3f, kLeanTo = 0.6f, kLean = 22;
constexpr float kPopFrom = 0.55f, kPopTo = 0.95f;
constexpr float kBreath = 2.2f;  // one breath of the new monster, seconds

float Clamp01(float k) {
    return std::clamp(k, 0.0f, 1.0f);
}

// Overshoots a little before settling, as the panels pop in.
float BackOut(float k) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = k - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

engine::UIImage* AddPicture(engine::Scene& scene, engine::GameObject* parent, const char* name, Vec2 at,
                            float size) {
    engine::GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    auto* image = o->AddComponent<engine::UIImage>();
    image->size = {size, size};
    image->preserveAspect = true;
    return image;
}

engine::UIText* AddLine(engine::Scene& scene, engine::GameObject* parent, const char* name, Vec2 at,
                        float width, float fontSize, bool bold) {
    engine::UIText* t = w::AddText(scene, parent, name, "", at, {width, fontSize * 1.5f}, fontSize);
    t->SetStyle(text_styles::Plain(fontSize, bold));
    return t;
}

void SetScale(engine::UIImage* image, float k) {
    if (image) image->transform().localScale = {k, k, 1};
}

}  // namespace

void MergePlane::Build(engine::Scene& scene, Panel& panel) {
    if (panel.emptyState) panel.emptyState->SetActive(false);
    engine::GameObject* area = panel.content->gameObject();
    auto* self = panel.gameObject()->AddComponent<MergePlane>();
    auto& res = scene.engine().resources();

    self->sparkle = AddPicture(scene, area, "Sparkle", kCenter, kSparkleSize);
    self->sparkle->sprite = res.LoadSprite("FX/sparkle");
    self->left = AddPicture(scene, area, "Left", kLeft, kFromSize);
    self->right = AddPicture(scene, area, "Right", kRight, kFromSize);
    engine::UIText* plus = AddLine(scene, area, "Plus", {(kLeft.x + kRight.x) / 2, kLeft.y}, 40, 44, true);
    plus->text = "+";
    engine::UIText* equals =
        AddLine(scene, area, "Equals", {(kRight.x + kCenter.x) / 2 - 25, kLeft.y}, 40, 44, true);
    equals->text = "=";
    // The ghost stands behind the new monster, so it is made first.
    self->hide = AddPicture(scene, area, "Hide", kCenter, kNewSize);
    self->hide->color.a = 0;
    self->center = AddPicture(scene, area, "Center", kCenter, kNewSize);

    const float half = panel.content->size.y / 2;
    self->fromText =
        AddLine(scene, area, "FromTier", {(kLeft.x + kRight.x) / 2, kLeft.y + 85}, 250, 24, false);
    self->nameText = AddLine(scene, area, "Name", {kCenter.x, kCenter.y + 112}, 250, 32, true);
    self->tierText = AddLine(scene, area, "Tier", {kCenter.x, kCenter.y + 148}, 250, 24, false);
    self->lapText = AddLine(scene, area, "LapPays", {0, half - 24}, panel.content->size.x, 26, false);
    self->leftAt = self->left->transform().localPosition;
    self->rightAt = self->right->transform().localPosition;

    self->anim = area->AddComponent<engine::Animator>();
    self->anim->AddState("Idle", {kBreath, true, [self](engine::GameObject&, float t) { self->Breathe(t); }});
    self->anim->AddState(kState,
                         {kClipLength, false, [self](engine::GameObject&, float t) { self->Sample(t); }});
    self->anim->AddExitTransition(kState, "Idle");
}

void MergePlane::ShowMergePlane(int mergeId, int fromId1, int fromId2) {
    mergeMonsterId = mergeId;
    fromMonsterId1 = fromId1;
    fromMonsterId2 = fromId2;
    auto& res = engine().resources();
    left->sprite = res.LoadSprite("Monsters/" + std::to_string(fromId1));
    right->sprite = res.LoadSprite("Monsters/" + std::to_string(fromId2));
    center->sprite = res.LoadSprite("Monsters/" + std::to_string(mergeId));
    hide->sprite = center->sprite;

    const GameConfigs* configs = GameConfigs::intance;
    const MonsterConfigData* row = nullptr;
    if (configs) {
        const auto it = configs->monsterIdToMonsterData.find(mergeId);
        if (it != configs->monsterIdToMonsterData.end()) row = &it->second;
    }
    if (row) {
        const int tier = row->tier;
        const TierConfigData& data = configs->GetTierData(tier);
        nameText->text = row->name;
        tierText->text = "Tier " + std::to_string(tier);
        fromText->text = "Two of tier " + std::to_string(tier - 1);
        const BigPartNumber lap =
            LapPay(BigPartNumber(data.earning, data.earningthousand), RunSlotManager::AirlineFactor());
        lapText->text = "Every lap pays <sprite=1>" + lap.ToString();
    }
    nameText->Fit();
    lapText->Fit();
    if (anim) anim->Play(kState);
}

void MergePlane::Sample(float t) {
    // The two lean towards each other once the card has popped in, and back.
    const float lean = std::sin(kPi * Clamp01((t - kLeanFrom) / (kLeanTo - kLeanFrom))) * kLean;
    left->transform().localPosition = leftAt + Vec3(lean, 0, 0);
    right->transform().localPosition = rightAt - Vec3(lean, 0, 0);
    const float pop = Clamp01((t - kPopFrom) / (kPopTo - kPopFrom));
    const float k = t < kPopFrom ? 0 : BackOut(pop);
    SetScale(center, k);
    SetScale(sparkle, k);
    // The ghost is left alone while the card pops in (the panel fades every picture then); it
    // shows only from the new one's arrival.
    if (t >= kPopFrom) {
        const float g = Clamp01((t - kPopFrom) / (kClipLength - kPopFrom));
        SetScale(hide, 1 + 0.8f * g);
        hide->color.a = 0.7f * (1 - g);
    }
}

void MergePlane::Breathe(float t) {
    const float s = std::sin(2 * kPi * t / kBreath);
    SetScale(center, 1 + 0.04f * s);
    SetScale(sparkle, 1 + 0.07f * s);
    SetScale(hide, 1);
    hide->color.a = 0;
    left->transform().localPosition = leftAt;
    right->transform().localPosition = rightAt;
}

}  // namespace game
