/*
 * Checks what a tier costs in coins and rubies, how each purchase raises that price, and where the
 * price is stored. The calls under test are static and receive no tables, so they depend on
 * GameConfigs::intance pointing at the fixture's own GameConfigs. Prices raised or set go through
 * Utils into the stores, and the tests read them back both through Utils and by raw key. The last
 * two tests run with no tables at all and expect zero prices plus a logged complaint.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "economy/big_part_number.hpp"
#include "economy/config_rows.hpp"
#include "economy/game_configs.hpp"
#include "economy/game_tools.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/log.hpp"
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/prefs_store.hpp"
#include "tests/economy/progress_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using progress_testing::ProgressTest;
using Quorlan::Utils;

// Three tiers with prices of every shape: plain coins, thousands, and a long value.
ConfigTables SmallTables() {
    ConfigTables t;
    // Utils addresses tiers by row index, one below the tier number: index 0 is tier 1.
    t.tierConfig.dataArray = {
        {.tier = 1, .price = 100, .pricethousand = 0, .speed = 7, .earning = 5, .gemprice = 5},
        {.tier = 2, .price = 5, .pricethousand = 1, .speed = 7, .earning = 40, .gemprice = 20},
        {.tier = 3, .price = 123456, .pricethousand = 2, .speed = 7, .earning = 7, .gemprice = 90},
    };
    t.monsterConfig.dataArray = {{.id = 1, .name = "a", .tier = 1},
                                 {.id = 2, .name = "b", .tier = 2},
                                 {.id = 3, .name = "c", .tier = 3}};
    t.constantConfig.dataArray = {{.plancoinpriceincreaserate = 0.15f, .adrewardgem = 3}};
    return t;
}

// Each test gets a new fixture, so raised prices and changed rates never leak into the next one.
class Prices : public ProgressTest {
  protected:
    // Members are built before this body runs, so configs must already have registered itself
    // here.
    Prices() { EXPECT_EQ(GameConfigs::intance, &configs); }

    // Raises before reading, so the first entry is the price after one purchase, not the table
    // price. The raises stay stored when it returns.
    std::vector<BigPartNumber> Steps(int index, int count) {
        std::vector<BigPartNumber> out;
        for (int i = 0; i < count; ++i) {
            Utils::RaisePrice(index);
            out.push_back(Utils::GetPrice(index));
        }
        return out;
    }

    GameConfigs configs{SmallTables()};
};

TEST_F(Prices, ATierNeverBoughtCostsItsTablePricesAndReadingWritesNothing) {
    EXPECT_EQ(Utils::GetPrice(0), BigPartNumber(100, 0));
    EXPECT_EQ(Utils::GetPrice(1), BigPartNumber(5, 1));
    EXPECT_EQ(Utils::GetPrice(2), BigPartNumber(123456, 2));
    EXPECT_EQ(Utils::GetPriceRuby(0), 5);
    EXPECT_EQ(Utils::GetPriceRuby(2), 90);
    EXPECT_FALSE(obscured->HasKey("plane_price_v0"));
    EXPECT_FALSE(prefs->HasKey("plane_price_ruby_0"));
}

TEST_F(Prices, AreStoredPerTierIndexCoinsObscuredAndRubiesInThePreferences) {
    Utils::SetPrice(1, {7321, 0});
    Utils::SetPriceRuby(1, 24);
    EXPECT_EQ(obscured->GetInt("plane_price_v1"), 7321);
    EXPECT_EQ(obscured->GetInt("plane_price_t1"), 0);
    EXPECT_EQ(StoredText("plane_price_ruby_1"), "24");
    EXPECT_EQ(Utils::GetPrice(1), BigPartNumber(7321, 0));
    EXPECT_EQ(Utils::GetPrice(0), BigPartNumber(100, 0)) << "other tiers keep theirs";
}

// Each raise starts from the stored, already rounded price: 115 x 1.15 = 132.25 gives 133, then
// 152.95 gives 153 and 175.95 gives 176. Raising 100 four times and rounding once would end at
// 175.
TEST_F(Prices, ACoinPurchaseRaisesTheCoinPriceByTheRateRoundedUp) {
    EXPECT_EQ(Steps(0, 4), (std::vector<BigPartNumber>{{115, 0}, {133, 0}, {153, 0}, {176, 0}}));
    EXPECT_EQ(Utils::GetPriceRuby(0), 5) << "the ruby price stays";
}

// 5 thousand x 1.1 is 5.5 thousand, which has no whole value at thousand 1, so it becomes 5500 at
// thousand 0. The last step rounds 7320.5 up to 7321.
TEST_F(Prices, ASmallPriceInThousandsMovesDownAGroupToKeepItsDigits) {
    configs.constantConfigData.plancoinpriceincreaserate = 0.1f;
    EXPECT_EQ(Steps(1, 4), (std::vector<BigPartNumber>{{5500, 0}, {6050, 0}, {6655, 0}, {7321, 0}}));
    EXPECT_EQ(Utils::GetPrice(1).ToString(), "7,321");
}

TEST_F(Prices, ARubyPurchaseRaisesTheRubyPriceByTwo) {
    Utils::RaisePriceRuby(1);
    EXPECT_EQ(Utils::GetPriceRuby(1), 22);
    Utils::RaisePriceRuby(1);
    EXPECT_EQ(Utils::GetPriceRuby(1), 24);
    EXPECT_EQ(Utils::GetPrice(1), BigPartNumber(5, 1)) << "the coin price stays";
}

TEST_F(Prices, ATierOutsideTheTablesCostsNothingAndStoresNothing) {
    testing_support::LogCapture log;
    // One below the first index, one past the last, and one far out.
    for (int index : {-1, 3, 1000}) {
        EXPECT_EQ(Utils::GetPrice(index), BigPartNumber(0, 0));
        EXPECT_EQ(Utils::GetPriceRuby(index), 0);
        Utils::SetPrice(index, {1, 0});
        Utils::SetPriceRuby(index, 1);
        Utils::RaisePrice(index);
        Utils::RaisePriceRuby(index);
    }
    EXPECT_FALSE(obscured->HasKey("plane_price_v3"));
    EXPECT_FALSE(obscured->HasKey("plane_price_v-1"));
    EXPECT_FALSE(prefs->HasKey("plane_price_ruby_3"));
    // Three indices times six calls: each call must log exactly one error, so a raise may not
    // complain a second time through the price it reads or writes.
    EXPECT_EQ(log.Count(spdlog::level::err), 18);
}

TEST_F(Prices, TheVideoRewardComesFromTheConstants) {
    EXPECT_EQ(GameTools::GetAdRewardGem(), 3);
}

// The dump's "log_errors" hears a complaint even when it is the first line of the run. Only a
// fresh process has a log that nothing has used yet (the tests before this one in a shuffled or
// whole-program run have logged), so the complaint is made in a new run of this program.
TEST(PriceComplaints, TheFirstLineOfTheRunReachesTheErrorMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the program again for this statement, which gives the unused
    // log. Exit code 0 needs all three conditions, and the remembered line must also show up on
    // stderr.
    EXPECT_EXIT(
        {
            const bool noTables = GameConfigs::intance == nullptr;
            const bool free = Utils::GetPrice(0) == BigPartNumber(0, 0);
            const std::vector<std::string> heard = engine::TakeLoggedErrors();
            for (const std::string& line : heard) std::fprintf(stderr, "remembered: %s\n", line.c_str());
            const bool once = heard == std::vector<std::string>{"prices: the tables are not loaded"};
            std::exit(noTables && free && once ? 0 : 1);
        },
        testing::ExitedWithCode(0), "remembered: prices: the tables are not loaded");
}

// Uses the base fixture directly, so no GameConfigs exists. In a run of the whole program this
// also needs the pointer to be null again after earlier fixtures are gone.
TEST_F(ProgressTest, WithoutTablesPricesAndRewardsAreZeroAndSaySo) {
    ASSERT_EQ(GameConfigs::intance, nullptr);
    testing_support::LogCapture log;
    EXPECT_EQ(Utils::GetPrice(0), BigPartNumber(0, 0));
    EXPECT_EQ(GameTools::GetAdRewardGem(), 0);
    EXPECT_EQ(log.Count(spdlog::level::err), 2);
}

}  // namespace
