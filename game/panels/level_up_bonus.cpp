/*
 * Works out what a reached level pays, shows the granted rewards as a centred row of tiles, and
 * claims them when the panel is left. Build makes the four tiles once, hidden, and ties the
 * panel's exit to ClaimClick. ShowLevelUpBonus asks RewardOf for the level's reward, copies it
 * into the component's fields and switches on the tiles that apply. ClaimClick sends those fields
 * without working the reward out again, so a showing has to come before a claim.
 */
#include "game/panels/level_up_bonus.hpp"

#include <string>
#include <vector>

#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"
#include "game/actions/reward_actions.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

// A reward's tile: its picture, the amount under it and what it is.
constexpr engine::Vec2 kTileSize{150, 170};
constexpr float kTileGap = 24;
constexpr float kTilesY = 28;  // from the content's centre
constexpr float kPictureSize = 80;
constexpr const engine::Color kTileColor{1, 1, 1, 0.55f};

// The parts of a tile that are needed after it is built: the object to switch on and off, and the
// text that receives the amount.
struct Tile {
    engine::GameObject* object = nullptr;
    engine::UIText* amount = nullptr;
};

// Everything is placed from the tile's centre. With edges at -85 and 85, the picture covers -74 to
// 6, the amount 12 to 52 and the caption 51 to 77.
Tile AddTile(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
             const std::string& picture, const std::string& amount, const std::string& caption) {
    engine::GameObject* o = scene.CreateObject(name, parent);
    auto* ground = o->AddComponent<engine::UIImage>();
    ground->size = kTileSize;
    ground->color = kTileColor;
    ground->cornerRadius = 20;

    engine::GameObject* p = scene.CreateObject("Picture", o);
    p->transform.localPosition = {0, -34, 0};
    auto* image = p->AddComponent<engine::UIImage>();
    image->sprite = scene.engine().resources().LoadSprite(picture);
    image->size = {kPictureSize, kPictureSize};
    image->preserveAspect = true;

    Tile tile{o, w::AddText(scene, o, "Amount", amount, {0, 32}, {kTileSize.x - 12, 40},
                            text_styles::kTileAmount.fontSize)};
    // A long amount ("2,000,000,000") shrinks to stay inside its tile.
    tile.amount->SetStyle(text_styles::kTileAmount);
    w::AddText(scene, o, "Caption", caption, {0, 64}, {kTileSize.x - 12, 26}, 19);
    return tile;
}

}  // namespace

const char* LevelUpBonus::TypeName(BonusType type) {
    switch (type) {
        case BonusType::Coin:
            return "Coin";
        case BonusType::Ruby:
            return "Ruby";
        case BonusType::Park_Airline:
            return "Park_Airline";
        case BonusType::Park_Airline_Ruby:
            return "Park_Airline_Ruby";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a number.
    return "Coin";
}

LevelUpBonus* LevelUpBonus::Build(engine::Scene& scene, Panel& panel) {
    auto* bonus = panel.gameObject()->AddComponent<LevelUpBonus>();
    engine::GameObject* content = panel.content->gameObject();
    if (panel.emptyState) {
        scene.Destroy(panel.emptyState);
        // Cleared along with the object, so the panel keeps no pointer to something destroyed.
        panel.emptyState = nullptr;
    }
    bonus->levelTxt = w::AddText(scene, content, "Level", "", {0, -panel.content->size.y / 2 + 24},
                                 {panel.content->size.x, 48}, 34);
    bonus->levelTxt->SetStyle(text_styles::kHeading);

    engine::GameObject* row = scene.CreateObject("Rewards", content);
    row->transform.localPosition = {0, kTilesY, 0};
    const Tile coins = AddTile(scene, row, "CoinItem", "Icons/coin", "", "coins");
    const Tile rubies = AddTile(scene, row, "RubyItem", "Icons/ruby", "", "rubies");
    bonus->coinItem = coins.object;
    bonus->coinTxt = coins.amount;
    bonus->rubyItem = rubies.object;
    bonus->rubyTxt = rubies.amount;
    bonus->parkItem = AddTile(scene, row, "ParkItem", "Slots/empty/1", "+1", "battle slot").object;
    bonus->airlineItem = AddTile(scene, row, "AirlineItem", "World/place", "+1", "parking place").object;
    for (engine::GameObject* item : {bonus->parkItem, bonus->airlineItem, bonus->coinItem, bonus->rubyItem})
        item->SetActive(false);

    // The panel holds this callback, so it refers to the component weakly and does nothing once
    // the component is gone.
    panel.onExit = [self = engine::WeakOf(bonus)] {
        if (LevelUpBonus* b = self.get()) b->ClaimClick();
    };
    return bonus;
}

void LevelUpBonus::ShowLevelUpBonus(int newLevel) {
    if (Sound::instance) Sound::instance->Play(Sound::Others::LevelUp, 1);
    level = newLevel;
    const Reward reward = RewardOf(newLevel);
    levelUpConfigData = reward.row;
    bonusType = reward.type;
    hasBonusAirline = reward.place;
    gemBonus = reward.rubies;
    // A table row that pays no coins leaves coinBonus at its earlier value. The type, not this
    // field, decides whether coins are shown.
    if (GrantsCoins(bonusType) || !reward.row) coinBonus = reward.coins;

    parkItem->SetActive(GrantsSlot(bonusType));
    airlineItem->SetActive(hasBonusAirline);
    coinItem->SetActive(GrantsCoins(bonusType));
    if (GrantsCoins(bonusType)) coinTxt->SetText(coinBonus.ToString());
    rubyItem->SetActive(GrantsRubies(bonusType));
    rubyTxt->SetText(std::to_string(gemBonus));
    levelTxt->text = "Level " + std::to_string(newLevel);
    // Has to follow the SetActive calls, because the row is built from the tiles that are active.
    ArrangeItems();
}

LevelUpBonus::Reward LevelUpBonus::RewardOf(int newLevel) {
    Reward reward;
    const auto& rows = GameConfigs::intance->levelUpConfig.dataArray;
    // The table starts at level 2: level 2 reads row 0 and level 7 row 5, while level 1 gives -1
    // and falls to the rule below. The wider signed type keeps the subtraction from overflowing
    // and lets a negative row be compared with the size.
    const long long row = static_cast<long long>(newLevel) - 2;
    if (row >= 0 && row < static_cast<long long>(rows.size())) {
        reward.row = rows[static_cast<size_t>(row)];
        reward.type = reward.row->bonustype;
        reward.place = reward.row->bonusairline;
        // Filled whatever the type, so on a coin row it holds the coin amount. It counts as rubies
        // only where GrantsRubies(type) is true.
        reward.rubies = reward.row->bonusvalue;
        if (reward.type == BonusType::Coin) reward.coins = BigPartNumber(reward.row->bonusvalue, 0);
    } else {
        reward.type = newLevel % 2 != 0 ? BonusType::Ruby : BonusType::Coin;
        reward.rubies = kRubiesBeyondTable;
        const int top = CurrencyController::GetMaxThousand();
        // With a highest suffix of 0 or 1 the coins are a flat 150000. From 2 on they are a single
        // unit of that suffix, so the bonus grows with the balance.
        reward.coins =
            top < kUnitCoinsFromThousand ? BigPartNumber(kCoinsBeyondTable, 0) : BigPartNumber(1, top);
    }
    return reward;
}

void LevelUpBonus::ArrangeItems() {
    std::vector<engine::GameObject*> shown;
    for (engine::GameObject* item : {coinItem, rubyItem, parkItem, airlineItem})
        if (item->activeSelf()) shown.push_back(item);
    const float step = kTileSize.x + kTileGap;
    // Centres the row on 0 with a step of 174: one tile stands at 0, two at -87 and 87, three at
    // -174, 0 and 174. Each of the four bonus types shows at least one tile, so the count is not
    // zero here.
    const float first = -step * static_cast<float>(shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->transform.localPosition = {first + step * static_cast<float>(i), 0, 0};
}

void LevelUpBonus::ClaimClick() {
    HomeController* home = HomeController::instance;
    // The level is reset only when the claim succeeds, but the bonus is closed in either case.
    if (Attempt(ClaimLevelBonus{level, {bonusType, gemBonus, coinBonus, hasBonusAirline, levelUpConfigData}}))
        level = 0;
    if (home) home->CloseBonus();
}

}  // namespace game
