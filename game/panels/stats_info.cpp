/*
 * Lays out the player's statistics on a page and fills in the figures. Build makes the pictures
 * and texts with empty or placeholder values; UpdateInfo has to run before they mean anything.
 * UpdateInfo reads everything afresh, while Update only watches the speed boost and rewrites the
 * earnings rate when that changes. Both go through UpdateEarning, which also records the boost
 * state that Update compares against.
 */
#include "game/panels/stats_info.hpp"

#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/dialog_widgets.hpp"
#include "game/battle/lap_rules.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;
using engine::Vec2;
using Quorlan::Utils;

// The page: the best monster on a plate at the left, three rows of figures at the right.
constexpr float kPlateX = -175;
// The plate reaches from -290 to -60 across and the rows from -30 to 300, so 30 is left between
// them. Changing a width means moving the centres too.
constexpr Vec2 kPlateSize{230, 266};
constexpr float kPictureSize = 160, kBadgeSize = 66;
// A step of 88 leaves 14 between rows 74 high. The three rows together take 250, a little less
// than the plate's 266.
constexpr float kRowsX = 135, kRowWidth = 330, kRowHeight = 74, kRowStep = 88;
constexpr float kIconSize = 48;
constexpr float kValueFont = 30, kLabelFont = 19;
constexpr engine::Color kPlate = engine::Color::Rgba8(255, 255, 255, 170);

engine::UIImage* AddPlate(engine::Scene& scene, engine::GameObject* parent, const std::string& name, Vec2 at,
                          Vec2 size) {
    auto* plate = AddPanelChild(scene, parent, name, at)->AddComponent<engine::UIImage>();
    plate->size = size;
    plate->color = kPlate;
    plate->cornerRadius = 16;
    return plate;
}

// One row of figures: its icon, a small label over the value. Returns the value's text.
engine::UIText* AddRow(engine::Scene& scene, engine::GameObject* page, const std::string& name,
                       const std::string& icon, const std::string& label, float y) {
    engine::GameObject* row = AddPlate(scene, page, name, {kRowsX, y}, {kRowWidth, kRowHeight})->gameObject();
    AddPanelIcon(scene, row, "Icon", icon, {-kRowWidth / 2 + 38, 0}, kIconSize);
    // The text spans -77 to 153 within the row, clear of the icon, whose right edge is at -103.
    // The widths and the icon's offset have to be changed together.
    const float textX = 38, textWidth = kRowWidth - 100;
    engine::UIText* value = nullptr;
    // Without a label the value moves to the row's middle and gets a slightly taller box. The
    // player level uses this, since its value already carries the word "Level".
    if (!label.empty()) {
        engine::UIText* l = w::AddText(scene, row, "Label", label, {textX, -17}, {textWidth, 24}, kLabelFont);
        l->SetStyle(text_styles::kRowLabel);
        value = w::AddText(scene, row, "Value", "", {textX, 11}, {textWidth, 40}, kValueFont);
    } else {
        value = w::AddText(scene, row, "Value", "", {textX, 0}, {textWidth, 44}, kValueFont);
    }
    value->SetStyle(text_styles::kRowValue);
    return value;
}

}  // namespace

StatsInfo* StatsInfo::Build(engine::Scene& scene, engine::UIRect& page) {
    engine::GameObject* o = page.gameObject();
    auto* self = o->AddComponent<StatsInfo>();

    engine::GameObject* plate = AddPlate(scene, o, "BestMonster", {kPlateX, 0}, kPlateSize)->gameObject();
    w::AddText(scene, plate, "Caption", "Highest tier", {0, -kPlateSize.y / 2 + 24}, {kPlateSize.x - 20, 30},
               22)
        ->bold = true;
    // The picture and the badge start without a sprite, as both depend on the tier, which
    // UpdateInfo reads.
    self->unlockedPlane = AddPanelIcon(scene, plate, "UnlockedPlane", "", {0, 14}, kPictureSize);
    // The badge sits in the plate's lower right corner: its centre is 48 in from both edges, so
    // with a half size of 33 a margin of 15 remains.
    self->lvBackground = AddPanelIcon(scene, plate, "LvBackground", "",
                                      {kPlateSize.x / 2 - 48, kPlateSize.y / 2 - 48}, kBadgeSize);
    self->levelText = w::AddText(scene, self->lvBackground->gameObject(), "LevelText", "1", {0, -1},
                                 {kBadgeSize - 10, kBadgeSize - 20}, 28);
    self->levelText->SetStyle(text_styles::kLevelBadge);

    self->levelTxt = AddRow(scene, o, "PlayerLevel", "Icons/star", "", -kRowStep);
    self->totalEarningTxt = AddRow(scene, o, "Coins", "Icons/coin", "Coins", 0);
    self->earningPerSecondTxt =
        AddRow(scene, o, "EarningPerSecond", "Icons/speed", "Coins per second", kRowStep);
    return self;
}

void StatsInfo::UpdateInfo() {
    const int t = Utils::GetUnlockedPlaneLevel();
    const GameConfigs* configs = GameConfigs::intance;
    auto& res = engine().resources();
    if (configs) {
        // A tier with no monsters leaves the picture as it was, while the badge and the number
        // still change.
        const auto row = configs->tierToMonsterData.find(t);
        if (row != configs->tierToMonsterData.end() && !row->second.empty())
            unlockedPlane->sprite = res.LoadSprite("Monsters/" + std::to_string(row->second.front().id));
        lvBackground->sprite = res.LoadSprite(configs->TierBadgeSprite(t));
    }
    levelText->SetText(std::to_string(t));
    levelTxt->text = "Level " + std::to_string(Utils::GetPlayerLevel());
    totalEarningTxt->SetText(CurrencyController::GetCurCoin()->ToString());
    UpdateEarning();
}

void StatsInfo::Update() {
    // The rate is worked out again only when the boost starts or ends, which spares building the
    // text in every update. Other changes to the earnings show at the next UpdateInfo.
    if (hasSpeedX2 == Utils::IsSpeedX2()) return;
    UpdateEarning();
}

void StatsInfo::UpdateEarning() {
    // The state is recorded before the early return, so Update stays quiet until the boost next
    // changes, even when there is no home controller or slot manager to ask.
    hasSpeedX2 = Utils::IsSpeedX2();
    const HomeController* home = HomeController::instance;
    if (!home || !home->slotManager) return;
    // The boost state passed in is the one just recorded, so the figure shown and the flag Update
    // compares always agree.
    earningPerSecondTxt->SetText(
        PayPerSecond(*home->slotManager->EarningPerSec(), RunSlotManager::AirlineFactor(), hasSpeedX2)
            .ToString());
}

}  // namespace game
