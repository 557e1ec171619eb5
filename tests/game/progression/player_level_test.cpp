#include "game/progression/player_level.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "game/panels/level_up_bonus.hpp"
#include "game/panels/panel.hpp"
#include "game/progression/pending_level_bonuses.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;
constexpr int kMax = std::numeric_limits<int>::max();

class PlayerLevelTest : public testing_support::HomeTest {
  protected:
    game::PlayerLevel& bar() const { return *home().playerLevel; }
    float Width() const { return bar().levelProgress->size.x; }
    // What a merge of two monsters of this tier gives.
    void Merge(int tier) { bar().UpdateProgress(static_cast<int>(std::pow(1.5f, static_cast<float>(tier)))); }
};

TEST_F(PlayerLevelTest, ANewGameReachesLevelTwoAfterTenTierOneMergesWithTheFirstRowsBonus) {
    StartHome();
    EXPECT_EQ(bar().levelTxt->text, "1");
    EXPECT_FLOAT_EQ(Width(), 0);
    for (int i = 0; i < 9; ++i) Merge(1);
    EXPECT_EQ(Utils::GetPlayerLevel(), 1);
    EXPECT_FLOAT_EQ(Width(), 155 * 0.9f);
    EXPECT_FALSE(home().levelBonus->IsShown());
    Merge(1);
    EXPECT_EQ(Utils::GetPlayerLevel(), 2);
    EXPECT_EQ(Utils::GetPassLevelPoint(), 20);
    EXPECT_EQ(Utils::GetXPPoint(), 0);
    EXPECT_FLOAT_EQ(Width(), 0);
    EXPECT_FLOAT_EQ(bar().levelProgress->size.y, 35);
    EXPECT_EQ(bar().levelTxt->text, "2");
    // Nothing else was open: the bonus of the table's first row opens within the same call.
    EXPECT_TRUE(home().levelBonus->IsShown());
    EXPECT_EQ(home().levelUpBonus->level, 2);
    EXPECT_EQ(home().levelUpBonus->bonusType, configs->levelUpConfig.dataArray.at(0).bonustype);
    EXPECT_EQ(game::PendingLevelBonuses::Get(), std::vector<int>{2});
    EXPECT_EQ(TakeSounds().back(), "LevelUp");
}

struct GainCase {
    const char* name;
    int xp, threshold, point;  // stored before, and the gain
    int level, xpAfter, thresholdAfter;
    float width;
};

class PlayerLevelGainTest : public PlayerLevelTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(PlayerLevelGainTest, GainsAtMostOneLevelAndDrawsTheBarInsideItsFrame) {
    const GainCase& c = GetParam();
    Utils::SetXPPoint(c.xp);
    Utils::SetPassLevelPoint(c.threshold);
    StartHome();
    bar().UpdateProgress(c.point);
    EXPECT_EQ(Utils::GetPlayerLevel(), c.level);
    EXPECT_EQ(Utils::GetXPPoint(), c.xpAfter);
    EXPECT_EQ(Utils::GetPassLevelPoint(), c.thresholdAfter);
    EXPECT_FLOAT_EQ(Width(), c.width);
    EXPECT_EQ(home().levelBonus->IsShown(), c.level > 1);
}

INSTANTIATE_TEST_SUITE_P(
    Gains, PlayerLevelGainTest,
    ::testing::Values(
        GainCase{"NineAndATierThreeMerge", 9, 10, 3, 2, 2, 20, 15.5f},
        // 57 points: one level only, the surplus waits; the bar stays in its frame.
        GainCase{"ATierTenMergeGainsOneLevel", 5, 10, 57, 2, 52, 20, 155},
        GainCase{"ShortOfTheThreshold", 3, 10, 6, 1, 9, 10, 139.5f},
        // Start-up draws the bar and nothing more, even with the surplus of a big gain.
        GainCase{"AGainOfZeroOnlyDraws", 52, 20, 0, 1, 52, 20, 155},
        // The threshold doubles in single precision: 2^24 + 1 has no float of its own.
        GainCase{"TheThresholdDoublesInSinglePrecision", 16777217, 16777217, 1, 2, 1, 33554432,
                 155.0f / 33554432},
        // Past the stored range the threshold stays at its largest, never wraps.
        GainCase{"TheThresholdStaysInRange", 1 << 30, 1 << 30, 5, 2, 5, kMax, 155.0f * 5 / kMax},
        GainCase{"TheExperienceStaysInRange", kMax - 1, kMax, 100, 2, 99, kMax, 155.0f * 99 / kMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerLevelTest, TheSurplusOfABigGainLevelsUpAgainAtTheNextGain) {
    Utils::SetXPPoint(5);
    StartHome();
    Merge(10);
    EXPECT_EQ(Utils::GetPlayerLevel(), 2);
    home().levelUpBonus->ClaimClick();
    Seconds(0.5);
    Merge(1);  // 53 of 20
    EXPECT_EQ(Utils::GetPlayerLevel(), 3);
    EXPECT_EQ(Utils::GetXPPoint(), 33);
    EXPECT_EQ(Utils::GetPassLevelPoint(), 40);
    EXPECT_TRUE(home().levelBonus->IsShown());
    EXPECT_EQ(home().levelUpBonus->level, 3);
}

TEST_F(PlayerLevelTest, StartUpShowsTheStoredLevelAndProgress) {
    Utils::SetPlayerLevel(7);
    Utils::SetXPPoint(160);
    Utils::SetPassLevelPoint(640);
    StartHome();
    EXPECT_EQ(bar().levelTxt->text, "7");
    EXPECT_FLOAT_EQ(Width(), 38.75f);
    EXPECT_FALSE(home().levelBonus->IsShown());
}

}  // namespace
