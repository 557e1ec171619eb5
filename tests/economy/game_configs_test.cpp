/*
 * Checks how GameConfigs turns its tables into lookups: monsters by tier and by id, empty rows for
 * tiers outside the table, seeded random monsters, and earnings per second that are worked out on
 * first request and then cached. Apart from the last two, the tests build it from SmallTables(),
 * so expected values can be read off those rows; the last two load from files, one of them with a
 * broken row. Constructing a GameConfigs also fills a global pointer, which the first live
 * instance holds until it is destroyed.
 */
#include "economy/game_configs.hpp"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "tests/economy/table_files.hpp"

namespace {

// Tables built in the test: tier 1 with one monster, tier 2 with three.
ConfigTables SmallTables() {
    ConfigTables t;
    t.tierConfig.dataArray = {{1, 100, 0, PriceUnit::Gold, 7.0f, 5, 1, 5},
                              {2, 500, 0, PriceUnit::Gold, 3.0f, 7, 1, 8}};
    // Monster 10 of tier 1 stands between those of tier 2, so the lookup has to group by tier and
    // still keep the table order 21, 22, 23.
    t.monsterConfig.dataArray = {{21, "b", 2}, {10, "a", 1}, {22, "c", 2}, {23, "d", 2}};
    // The second row makes the choice visible: maxparkslot must come out as 15, not 1.
    t.constantConfig.dataArray = {{15, 10, 0.15f, 5, 10, 5, 20}, {1, 2, 3.0f, 4, 5, 6, 7}};
    return t;
}

TEST(GameConfigsInstance, FirstOneStaysUntilDestroyed) {
    // The pointer is global, so this also needs every earlier test to have destroyed its
    // GameConfigs.
    ASSERT_EQ(GameConfigs::intance, nullptr);
    {
        GameConfigs first(SmallTables());
        EXPECT_EQ(GameConfigs::intance, &first);
        {
            GameConfigs second(SmallTables());
            EXPECT_EQ(GameConfigs::intance, &first) << "a later copy must not take over";
        }
        EXPECT_EQ(GameConfigs::intance, &first) << "the later copy's end must not clear it";
    }
    EXPECT_EQ(GameConfigs::intance, nullptr);
}

TEST(GameConfigs, LookupsFollowTableOrder) {
    GameConfigs configs(SmallTables());
    ASSERT_EQ(configs.tierToMonsterData.at(2).size(), 3u);
    EXPECT_EQ(configs.tierToMonsterData.at(2)[0].id, 21)
        << "the tier's face is its first monster in the table";
    EXPECT_EQ(configs.tierToMonsterData.at(2)[2].id, 23);
    EXPECT_EQ(configs.monsterIdToMonsterData.at(10).tier, 1);
    EXPECT_EQ(configs.monsterIdToMonsterData.size(), 4u);
    EXPECT_EQ(configs.constantConfigData.maxparkslot, 15) << "the first constants row";
    EXPECT_EQ(configs.MaxTier(), 2);
    EXPECT_EQ(configs.GetTierData(2).price, 500);
}

TEST(GameConfigs, TiersOutsideTheTableGiveEmptyRows) {
    GameConfigs configs(SmallTables());
    EXPECT_EQ(configs.GetTierData(0).tier, 0);
    EXPECT_EQ(configs.GetTierData(3).tier, 0);
    EXPECT_EQ(configs.GetRandomMonterByTier(3).id, 0);
    EXPECT_EQ(configs.GetEarningPerSec(3), BigPartNumber(0, 0));
    // Asking for a missing tier must not leave a zero entry in the cache.
    EXPECT_FALSE(configs.tierToEarningPerSec.count(3));
}

TEST(GameConfigs, SingleMonsterTierAlwaysGivesIt) {
    GameConfigs configs(SmallTables());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(configs.GetRandomMonterByTier(1).id, 10);
}

TEST(GameConfigs, RandomPicksAreFairAndFollowTheSeed) {
    GameConfigs configs(SmallTables());
    configs.SetSeed(7);
    std::vector<int> first;
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) {
        const int id = configs.GetRandomMonterByTier(2).id;
        first.push_back(id);
        ++counts[id];
    }
    // Comes before the loop, which visits only ids that were drawn: a monster never picked would
    // go unnoticed there.
    ASSERT_EQ(counts.size(), 3u);
    // 3000 picks over three monsters average 1000 each with a standard deviation of about 26, so
    // 120 leaves more than four deviations of room while still catching a real bias.
    for (const auto& [id, n] : counts) EXPECT_NEAR(n, 1000, 120) << "monster " << id;
    configs.SetSeed(7);
    for (int expected : first) ASSERT_EQ(configs.GetRandomMonterByTier(2).id, expected);
    configs.SetSeed(8);
    std::vector<int> other;
    for (size_t i = 0; i < first.size(); ++i) other.push_back(configs.GetRandomMonterByTier(2).id);
    EXPECT_NE(other, first);
}

struct EarningCase {
    int32_t earning;
    int32_t earningthousand;
    float speed;
    BigPartNumber perSec;
    std::string text;
};

class EarningPerSec : public testing::TestWithParam<EarningCase> {};

TEST_P(EarningPerSec, IsLapRewardTimesSpeedOver28) {
    ConfigTables t = SmallTables();
    // Edited before the GameConfigs is built, so the first request already works with these
    // values.
    t.tierConfig.dataArray[0].earning = GetParam().earning;
    t.tierConfig.dataArray[0].earningthousand = GetParam().earningthousand;
    t.tierConfig.dataArray[0].speed = GetParam().speed;
    GameConfigs configs(std::move(t));
    EXPECT_EQ(configs.GetEarningPerSec(1), GetParam().perSec);
    EXPECT_EQ(configs.GetEarningPerSec(1).ToString(), GetParam().text);
}

// Traced by hand: 5 thousand × 7 / 28 is 1.25 thousand, held as 1250 with no thousands because the
// value is a whole number. 3 × 2 / 28 is about 0.21 and comes out as 1, so a small reward does not
// vanish. 7 thousand × 3 / 28 gives 750, and 120 million × 14 / 28 stays in millions as 60.
INSTANTIATE_TEST_SUITE_P(Table, EarningPerSec,
                         testing::Values(EarningCase{5, 1, 7.0f, {1250, 0}, "1,250"},
                                         EarningCase{40, 0, 7.0f, {10, 0}, "10"},
                                         EarningCase{3, 0, 2.0f, {1, 0}, "1"},
                                         EarningCase{7, 1, 3.0f, {750, 0}, "750"},
                                         EarningCase{120, 2, 14.0f, {60, 2}, "60M"}));

TEST(GameConfigs, EarningsAreWorkedOutOnceAndKept) {
    GameConfigs configs(SmallTables());
    EXPECT_TRUE(configs.tierToEarningPerSec.empty());
    // 7 thousand × 3 / 28 = 750, and it must still be 750 after the row's earning is changed.
    const BigPartNumber first = configs.GetEarningPerSec(2);
    EXPECT_EQ(configs.tierToEarningPerSec.at(2), first);
    configs.tierConfig.dataArray[1].earning = 999;  // tables never change in play; the cache wins
    EXPECT_EQ(configs.GetEarningPerSec(2), first);
}

TEST(GameConfigs, BadgeAndVisualsAreData) {
    GameConfigs configs(SmallTables());
    EXPECT_EQ(configs.TierBadgeSprite(9), "Badges/blue");
    EXPECT_EQ(configs.TierBadgeSprite(10), "Badges/yellow");
    // The percentage table has one entry more than there are colours, since upgrade row i goes
    // with entry i + 1 and entry 0 has no row.
    EXPECT_EQ(configs.airlineColors.size(), Const::AIRLINE_INCREASE_PERCENT.size() - 1);
    EXPECT_FALSE(configs.bossDisappearFx.resource.empty());
}

TEST(GameConfigs, LoadsTheShippedTables) {
    GameConfigs configs;
    ASSERT_TRUE(configs.IsLoaded());
    EXPECT_EQ(GameConfigs::intance, &configs);
    EXPECT_EQ(configs.GetTierData(1).tier, 1);
    EXPECT_EQ(configs.monsterIdToMonsterData.at(10).tier, 1);
}

TEST(GameConfigs, BrokenTablesLeaveItEmptyWithTheMessages) {
    TableFiles files;
    files.SetLine("monster.csv", 4, "11,Squish,1");
    GameConfigs configs(files.Dir().string());
    EXPECT_FALSE(configs.IsLoaded());
    ASSERT_EQ(configs.LoadResult().errors.size(), 1u);
    // One message, yet nothing is kept: a single bad row in monster.csv leaves the tiers empty
    // too.
    EXPECT_EQ(configs.MaxTier(), 0);
    EXPECT_TRUE(configs.monsterIdToMonsterData.empty());
    EXPECT_EQ(configs.GetRandomMonterByTier(1).id, 0);
}

}  // namespace
