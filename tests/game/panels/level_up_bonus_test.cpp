/*
 * Checks the panel that rewards a new level: when it appears, what it shows, and what a claim pays
 * out. A typical test starts the home scene, pushes the player over a level with ReachLevel, then
 * reads the panel, the balances and the board. Expected amounts come from kRows up to level 5 and
 * from the rule for later levels after that. Levels not yet claimed sit in PendingLevelBonuses,
 * which lets them wait behind an open panel and come back after a restart.
 */
#include "game/panels/level_up_bonus.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/big_whole_number.hpp"
#include "economy/config_rows.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/input.hpp"
#include "framework/c_player_prefs.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/progression/pending_level_bonuses.hpp"
#include "game/progression/player_level.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;
using B = BonusType;

// A level-up table of four rows, one of each kind: levels 2 to 5; 6 and up lie beyond it.
const std::vector<LevelUpConfigData> kRows = {
    {2, B::Coin, 500, false},
    {3, B::Ruby, 5, true},
    {4, B::Park_Airline, 0, true},
    {5, B::Park_Airline_Ruby, 7, false},
};

class LevelUpBonusTest : public testing_support::HomeTest {
  protected:
    // The rows go in while the fixture is built, before any test body calls StartHome. In the
    // cases below, a row's last field goes with a place (levels 3 and 4), and the two Park types
    // go with a slot (levels 4 and 5).
    LevelUpBonusTest() { configs->levelUpConfig.dataArray = kRows; }
    // Asks home() on each call instead of keeping a reference, so it can be used again after
    // RestartServices and a new StartHome.
    game::LevelUpBonus& bonus() const { return *home().levelUpBonus; }
    static bool Shown(const engine::GameObject* item) { return item->activeSelf(); }
    // The coin balance, while it stays below a billion.
    static long long Coins() {
        // Each group holds three decimal digits, lowest first: 1,500 coins are groups[0] = 500 and
        // groups[1] = 1.
        const auto& groups = CurrencyController::GetCurCoin()->values;
        return groups[0] + 1000LL * groups[1] + 1000000LL * groups[2];
    }
    float Rubies() const { return CurrencyController::GetBalance(CurrencyController::kRuby); }
    // Reaches `level` the way a merge does: from the level below, one point short.
    void ReachLevel(int level) {
        // The level is set first, so that GetPassLevelPoint is asked while the player stands on
        // the level below. The single point added at the end then crosses the threshold.
        Utils::SetPlayerLevel(level - 1);
        Utils::SetXPPoint(Utils::GetPassLevelPoint() - 1);
        home().playerLevel->UpdateProgress(1);
    }
};

struct ShownCase {
    const char* name;
    int level;
    int maxThousand;  // the highest coin group ever reached
    B type;
    const char* coins;  // the coin item's text; nullptr when it is hidden
    int rubies;         // 0: the ruby item is hidden
    bool slot, place;
};

// WithParamInterface only adds the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one HomeTest already has.
class LevelUpBonusShownTest : public LevelUpBonusTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(LevelUpBonusShownTest, ShowsTheItemsOfItsLevel) {
    const ShownCase& c = GetParam();
    // Stored before the scene starts. It matters only beyond the table, where level 6 shows
    // 150,000 with a 1 here and level 8 shows 1M with a 2.
    obscured->SetInt("maxThousand", c.maxThousand);
    StartHome();
    ReachLevel(c.level);
    ASSERT_TRUE(home().levelBonus->IsShown());
    EXPECT_EQ(bonus().level, c.level);
    EXPECT_EQ(bonus().bonusType, c.type);
    EXPECT_EQ(Shown(bonus().coinItem), c.coins != nullptr);
    // A null expectation means a hidden item, and it must not reach the text comparison, which
    // needs a real C string.
    if (c.coins) {
        EXPECT_EQ(bonus().coinTxt->text, c.coins);
    }
    EXPECT_EQ(Shown(bonus().rubyItem), c.rubies > 0);
    if (c.rubies > 0) {
        EXPECT_EQ(bonus().rubyTxt->text, std::to_string(c.rubies));
    }
    // Mind the names: parkItem stands for the slot and airlineItem for the place.
    EXPECT_EQ(Shown(bonus().parkItem), c.slot);
    EXPECT_EQ(Shown(bonus().airlineItem), c.place);
    EXPECT_EQ(bonus().levelTxt->text, "Level " + std::to_string(c.level));
    // Level 5 is the last row of kRows; beyond it the panel holds no row at all. A longer table
    // needs this bound moved too.
    EXPECT_EQ(bonus().levelUpConfigData.has_value(), c.level <= 5);
}

// The names become part of the test names, so they must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelUpBonusShownTest,
    ::testing::Values(ShownCase{"Coins", 2, 0, B::Coin, "500", 0, false, false},
                      ShownCase{"RubiesAndAPlace", 3, 0, B::Ruby, nullptr, 5, false, true},
                      ShownCase{"ASlotAndAPlace", 4, 0, B::Park_Airline, nullptr, 0, true, true},
                      ShownCase{"ASlotAndRubies", 5, 0, B::Park_Airline_Ruby, nullptr, 7, true, false},
                      // Beyond the table: odd levels two rubies, even levels coins, never a slot or place.
                      ShownCase{"BeyondTheTableOdd", 7, 3, B::Ruby, nullptr, 2, false, false},
                      ShownCase{"BeyondTheTableEvenBeforeTheMillions", 6, 1, B::Coin, "150,000", 0, false,
                                false},
                      ShownCase{"BeyondTheTableEvenFromTheMillions", 8, 2, B::Coin, "1M", 0, false, false},
                      ShownCase{"BeyondTheTableEvenLater", 40, 4, B::Coin, "1aa", 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClaimCase {
    const char* name;
    int level;
    int coins;  // coins granted
    float rubies;
    int slots, places;  // added
};

class LevelUpBonusClaimTest : public LevelUpBonusTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(LevelUpBonusClaimTest, TheClaimGrantsWhatWasShownOnceAndKeepsIt) {
    const ClaimCase& c = GetParam();
    StartHome();
    const std::string coinsBefore = CoinText();
    ReachLevel(c.level);
    // Reaching the level grants nothing yet.
    EXPECT_EQ(CoinText(), coinsBefore);
    EXPECT_EQ(board().places.size(), 4u);
    // Empties the sounds heard so far, so that the next check sees the claim's click alone.
    TakeSounds();

    bonus().ClaimClick();
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Click"});
    EXPECT_FALSE(home().levelBonus->IsShown());
    // A fresh game starts with 1,000 coins, 2 slots and 4 places, and the case's numbers come on
    // top: level 2 ends at 1,500 coins.
    EXPECT_EQ(Coins(), 1000 + c.coins);
    EXPECT_FLOAT_EQ(Rubies(), c.rubies);
    EXPECT_EQ(Utils::GetNumOfSlot(), 2 + c.slots);
    // Slots and places are each checked twice, as the stored count and as the live list, since a
    // claim has to change both.
    EXPECT_EQ(home().slotManager->listSlot.size(), static_cast<size_t>(2 + c.slots));
    EXPECT_EQ(Utils::GetNumOfPlaces(), 4 + c.places);
    EXPECT_EQ(board().places.size(), static_cast<size_t>(4 + c.places));
    EXPECT_TRUE(game::PendingLevelBonuses::Get().empty());
    ExpectBoardSound();

    // The panel is gone: a second claim (a stray call) grants nothing more.
    bonus().ClaimClick();
    EXPECT_FLOAT_EQ(Rubies(), c.rubies);
    EXPECT_EQ(Utils::GetNumOfSlot(), 2 + c.slots);
    EXPECT_EQ(Utils::GetNumOfPlaces(), 4 + c.places);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelUpBonusClaimTest,
                         ::testing::Values(ClaimCase{"Coins", 2, 500, 0, 0, 0},
                                           ClaimCase{"RubiesAndAPlace", 3, 0, 5, 0, 1},
                                           ClaimCase{"ASlotAndAPlace", 4, 0, 0, 1, 1},
                                           ClaimCase{"ASlotAndRubies", 5, 0, 7, 1, 0},
                                           ClaimCase{"BeyondTheTable", 6, 150000, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelUpBonusTest, TheCoinsOfTheClaimAreSavedAtOnce) {
    StartHome();
    ReachLevel(2);
    bonus().ClaimClick();
    // 1,500 coins are stored group by group, 500 and then 1. The default of -1 tells a missing key
    // from a stored zero.
    EXPECT_EQ(obscured->GetInt("coin0", -1), 500);
    EXPECT_EQ(obscured->GetInt("coin1", -1), 1);
}

TEST_F(LevelUpBonusTest, APlaceGrantedNextToMonstersLaysTheGridOutAgainWithThem) {
    StartHome();
    // Index 3 is the last of the four starting places, so the granted one becomes index 4.
    Put(3, MonsterOfTier(1));
    ReachLevel(3);
    bonus().ClaimClick();
    ASSERT_EQ(board().places.size(), 5u);
    EXPECT_EQ(monster(3)->parkingPlace, &place(3));
    ExpectAt(place(4).transform().localPosition, game::ParkingManager::GridPosition(4, 5));
    // An old place must move as well, because its position depends on the total, now five.
    ExpectAt(place(0).transform().localPosition, game::ParkingManager::GridPosition(0, 5));
    ExpectBoardSound();
}

TEST_F(LevelUpBonusTest, TheBackKeyClaimsTheBonus) {
    StartHome();
    ReachLevel(3);
    Seconds(0.5);
    // The key is only queued here; the next frame delivers it.
    engine.input().QueueKeyDown(engine::Key::Back);
    Frames(1);
    EXPECT_FALSE(home().levelBonus->IsShown());
    EXPECT_FLOAT_EQ(Rubies(), 5);
}

TEST_F(LevelUpBonusTest, LevelUpsReachedWhileAPanelIsOpenWaitAndEachIsOfferedInTurn) {
    StartHome();
    home().ShowCareerDialog();
    ReachLevel(2);
    ReachLevel(3);
    Seconds(1);
    EXPECT_FALSE(home().levelBonus->IsShown());
    EXPECT_EQ(game::PendingLevelBonuses::Get(), (std::vector<int>{2, 3}));
    home().CloseDialog();
    Seconds(0.5);
    ASSERT_TRUE(home().levelBonus->IsShown());
    // The order of the two offers is left open. Levels 2 and 3 add up to 5, while the same level
    // offered twice would give 4 or 6.
    const int first = bonus().level;
    bonus().ClaimClick();
    Seconds(0.5);
    ASSERT_TRUE(home().levelBonus->IsShown());
    EXPECT_EQ(bonus().level + first, 5);  // the other one
    bonus().ClaimClick();
    Seconds(1);
    EXPECT_FALSE(home().levelBonus->IsShown());
    EXPECT_EQ(Utils::GetNumOfPlaces(), 5);  // level 3's place, once
    EXPECT_FLOAT_EQ(Rubies(), 5);
    EXPECT_TRUE(game::PendingLevelBonuses::Get().empty());
}

TEST_F(LevelUpBonusTest, UnclaimedBonusesAreOfferedAgainAtTheNextStart) {
    StartHome();
    ReachLevel(2);
    ReachLevel(3);  // waits behind the first
    RestartServices();
    StartHome();
    ASSERT_TRUE(home().levelBonus->IsShown());
    EXPECT_EQ(bonus().level, 2);
    bonus().ClaimClick();
    Seconds(0.5);
    ASSERT_TRUE(home().levelBonus->IsShown());
    EXPECT_EQ(bonus().level, 3);
    bonus().ClaimClick();
    // Restarts right after the claim, with no time passing, so the claim itself must have saved
    // both the grant and the shorter list.
    RestartServices();
    StartHome();
    Seconds(1);
    EXPECT_FALSE(home().levelBonus->IsShown());
    EXPECT_EQ(Utils::GetNumOfPlaces(), 5);
    // The starting 1,000 and level 2's 500; level 3 pays rubies and a place, no coins.
    EXPECT_EQ(CoinText(), "1,500");
}

struct DamagedCase {
    const char* name;
    const char* stored;
    std::vector<int> offered;
};

class LevelUpBonusDamagedTest : public LevelUpBonusTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(LevelUpBonusDamagedTest, ADamagedListOffersWhatStillReadsAsLevelsReached) {
    // The level decides which entries count as reached: at level 4 the stored 9 is dropped and the
    // 4 stays.
    Utils::SetPlayerLevel(4);
    CPlayerPrefs::SetString(game::PendingLevelBonuses::KEY, GetParam().stored);
    EXPECT_EQ(game::PendingLevelBonuses::Get(), GetParam().offered);
    StartHome();
    EXPECT_EQ(home().levelBonus->IsShown(), !GetParam().offered.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LevelUpBonusDamagedTest,
    ::testing::Values(DamagedCase{"NotJson", "[3, 4", {}}, DamagedCase{"NotAList", "{\"a\": 3}", {}},
                      DamagedCase{"OddEntries", "[3, \"x\", 3, 1, 9, 2.5, -4, 4, 99999999999]", {3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
