// The balance we ship, held to what the game needs of it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/config_error.hpp"
#include "economy/config_rows.hpp"
#include "economy/game_configs.hpp"

namespace {

double Amount(const BigPartNumber& p) {
    return p.value * std::pow(1000.0, p.thousand);
}

class ShippedBalance : public testing::Test {
  protected:
    void SetUp() override {
        for (const ConfigError& e : configs.LoadResult().errors) ADD_FAILURE() << e.ToString();
        ASSERT_TRUE(configs.IsLoaded());
    }
    const std::vector<TierConfigData>& Tiers() const { return configs.tierConfig.dataArray; }
    float PriceGrowth() const { return configs.constantConfigData.plancoinpriceincreaserate + 1.0f; }

    GameConfigs configs;
};

TEST_F(ShippedBalance, TiersAndMonsters) {
    EXPECT_GE(configs.MaxTier(), 30);
    for (int tier = 1; tier <= configs.MaxTier(); ++tier) {
        const size_t n = configs.tierToMonsterData.at(tier).size();
        EXPECT_TRUE(n == 2 || n == 3) << "tier " << tier << " has " << n << " monsters";
    }
    EXPECT_EQ(configs.tierToMonsterData.at(1).front().id, 10) << "the guide's monster is the face of tier 1";
}

// Each tier must pay clearly more than the last and cost more, far into the suffixes.
TEST_F(ShippedBalance, EachTierPaysAndCostsClearlyMore) {
    for (int tier = 2; tier <= configs.MaxTier(); ++tier) {
        EXPECT_GE(Amount(configs.GetEarningPerSec(tier)), 2.0 * Amount(configs.GetEarningPerSec(tier - 1)))
            << "tier " << tier;
        const TierConfigData& a = configs.GetTierData(tier - 1);
        const TierConfigData& b = configs.GetTierData(tier);
        EXPECT_GT(Amount({b.price, b.pricethousand}), 2.0 * Amount({a.price, a.pricethousand}))
            << "tier " << tier;
        EXPECT_GE(b.speed, a.speed);
    }
    const TierConfigData& top = configs.GetTierData(configs.MaxTier());
    EXPECT_GE(top.pricethousand, 6) << "top prices should reach the doubled-letter suffixes";
    EXPECT_GE(configs.GetEarningPerSec(configs.MaxTier()).thousand, 4);
}

// The guide sells monster 10 twice to a player holding the starting 1,000 coins.
TEST_F(ShippedBalance, GuidePurchasesFitTheStartingCoins) {
    BigWholeNumber coins;
    coins.Add(BigPartNumber(1000, 0));
    const TierConfigData& first = configs.GetTierData(configs.monsterIdToMonsterData.at(10).tier);
    BigPartNumber price(first.price, first.pricethousand);
    for (int purchase = 0; purchase < 2; ++purchase) {
        ASSERT_TRUE(coins.IsBiggerOrEqualTo(price))
            << "purchase " << purchase + 1 << " at " << price.ToString();
        coins.Sub(price);
        price = price.Mul(PriceGrowth());
    }
}

// Mul keeps its products below 2^31 for every amount the tables feed it: price growth (for 200
// purchases of one tier), half prices in the bin, earnings per second, airline factors.
TEST_F(ShippedBalance, MulProductsStayBelow2To31) {
    constexpr double kLimit = 2147483648.0;
    const auto product = [](const BigPartNumber& p, float f) {
        return static_cast<double>(static_cast<float>(p.value) * f);
    };
    for (const TierConfigData& row : Tiers()) {
        BigPartNumber price(row.price, row.pricethousand);
        for (int purchase = 0; purchase < 200; ++purchase) {
            ASSERT_LT(product(price, PriceGrowth()), kLimit) << "tier " << row.tier;
            ASSERT_LT(product(price, 0.5f), kLimit);
            price = price.Mul(PriceGrowth());
        }
        EXPECT_LE(price.thousand, 14) << "tier " << row.tier << " after 200 purchases";
        const BigPartNumber lap(row.earning, row.earningthousand);
        EXPECT_LT(product(lap, row.speed / 28.0f), kLimit) << "tier " << row.tier;
        for (float factor : Const::AIRLINE_INCREASE_PERCENT) EXPECT_LT(product(lap, factor), kLimit);
    }
}

// Places and battle slots come early enough to keep the board usable, never past 15 and 6.
TEST_F(ShippedBalance, LevelRewardsGrowTheBoardWithinItsLimits) {
    const auto& rows = configs.levelUpConfig.dataArray;
    EXPECT_GE(rows.size(), 40u);
    int places = 4;
    int slots = 2;
    int placesAtLevel6 = 0;
    int slotsAtLevel14 = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].bonusairline) ++places;
        if (rows[i].bonustype == BonusType::Park_Airline || rows[i].bonustype == BonusType::Park_Airline_Ruby)
            ++slots;
        if (i == 4) placesAtLevel6 = places;
        if (i == 12) slotsAtLevel14 = slots;
    }
    EXPECT_GE(placesAtLevel6, 8) << "the board should grow quickly at first";
    EXPECT_EQ(slotsAtLevel14, 6);
    EXPECT_EQ(places, 15);
    EXPECT_EQ(slots, 6);
    EXPECT_EQ(configs.constantConfigData.maxparkslot, 15);
}

TEST_F(ShippedBalance, AirlineUpgradesMixCoinsAndRubies) {
    const auto& rows = configs.shopAirlineLvConfig.dataArray;
    ASSERT_EQ(rows.size(), configs.airlineColors.size());
    int rubyRows = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].pricethousand < 0) ++rubyRows;
        // The rate shown in the shop matches the factor the earnings use.
        EXPECT_FLOAT_EQ(rows[i].airlineincreaserate, Const::AIRLINE_INCREASE_PERCENT[i + 1]);
    }
    EXPECT_GT(rubyRows, 0);
    EXPECT_LT(rubyRows, static_cast<int>(rows.size()));
}

}  // namespace
