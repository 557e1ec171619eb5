/*
 * Loads whole folders of tables and checks the rows that come out as well as the way a bad folder
 * is refused. A TableFiles folder starts out valid, a test edits it, and LoadConfigTables returns
 * the tables together with a list of errors. When there are errors, the tables looked at here must
 * be empty, so that a caller cannot go on with half of the data. The broken cases are built to
 * cause one message apiece, which takes care where tables refer to each other. The tests at the
 * end cover several errors at once, a shop larger than its factors and the liberties spreadsheets
 * take.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/config_error.hpp"
#include "economy/config_loader.hpp"
#include "economy/config_rows.hpp"
#include "economy/config_visuals.hpp"
#include "tests/economy/table_files.hpp"

namespace {

// The count follows the airline colours. The TooFewAirlineRows message spells out 5, so a new
// colour means changing that row, and the shop table needs a further line as well.
const size_t kShopUpgrades = DefaultAirlineColors().size();

struct BrokenTable {
    // Used as the test name by the generator at the end of the table, so it must be unique and
    // made of letters and digits.
    std::string name;
    // Edits the folder before it is loaded. It receives a const reference, so the lambdas can call
    // only those TableFiles methods that are const.
    std::function<void(const TableFiles&)> breakIt;
    // This may differ from the edited file: taking the monsters of tier 2 out of monster.csv is
    // reported in tier.csv.
    std::string file;     // the file the message names
    // Usually a line and a cell number, then the text. A problem of the whole table has only a
    // line, and a missing file has no position at all.
    std::string message;  // what follows the file name
};

class BrokenTables : public testing::TestWithParam<BrokenTable> {};

// Every broken table gives exactly one message, naming file, line and column, and no tables at all.
TEST_P(BrokenTables, GiveOneClearMessage) {
    TableFiles files;
    GetParam().breakIt(files);
    const ConfigLoad load = LoadConfigTables(files.Dir().string(), kShopUpgrades);
    // The lambda is called on the spot, but only when the assertion fails, because the streamed
    // text of a passing one is not evaluated. This is an ASSERT since front() below needs an
    // entry.
    ASSERT_EQ(load.result.errors.size(), 1u) << [&] {
        std::string all;
        for (const ConfigError& e : load.result.errors) all += e.ToString() + "\n";
        return all;
    }();
    // Compared whole, so a change to the wording or position of a message has to be made in the
    // table too.
    EXPECT_EQ(load.result.errors.front().ToString(), files.Path(GetParam().file) + GetParam().message);
    // At least two of these three tables were not touched by the edit in any row, yet they must be
    // empty as well: one bad file withholds the good ones.
    EXPECT_TRUE(load.tables.tierConfig.dataArray.empty());
    EXPECT_TRUE(load.tables.monsterConfig.dataArray.empty());
    EXPECT_TRUE(load.tables.constantConfig.dataArray.empty());
}

// Shipped lines used below: tier.csv line 3 is tier 2, monster.csv line 2 is monster 10 and line 4 is
// monster 12 (both tier 1), level_up.csv line 2 is the reward for level 2.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenTables,
    testing::Values(
        BrokenTable{"WordForWholeNumber",
                    [](auto& f) { f.SetLine("tier.csv", 3, "2,lots,0,Gold,3.6,64,0,7"); }, "tier.csv",
                    ":3:2: column \"price\": expected a whole number, found \"lots\""},
        BrokenTable{"FractionForWholeNumber",
                    [](auto& f) { f.SetLine("tier.csv", 3, "2,880.5,0,Gold,3.6,64,0,7"); }, "tier.csv",
                    ":3:2: column \"price\": expected a whole number, found \"880.5\""},
        BrokenTable{"WordForNumber", [](auto& f) { f.SetLine("tier.csv", 3, "2,880,0,Gold,fast,64,0,7"); },
                    "tier.csv", ":3:5: column \"speed\": expected a number, found \"fast\""},
        BrokenTable{"EndlessNumber", [](auto& f) { f.SetLine("tier.csv", 3, "2,880,0,Gold,inf,64,0,7"); },
                    "tier.csv", ":3:5: column \"speed\": expected a number, found \"inf\""},
        BrokenTable{"TooBigFor32Bits",
                    [](auto& f) { f.SetLine("tier.csv", 3, "2,3000000000,0,Gold,3.6,64,0,7"); }, "tier.csv",
                    ":3:2: column \"price\": \"3000000000\" does not fit in a 32-bit whole number"},
        BrokenTable{"MissingColumn",
                    [](auto& f) {
                        // The header has seven cells and lacks gemprice, so the error points to
                        // cell 8, the first place after the last name.
                        f.Write("tier.csv",
                                "tier,price,pricethousand,priceunit,speed,earning,earningthousand\n"
                                "1,200,0,Gold,3.5,20,0\n");
                    },
                    "tier.csv", ":1:8: missing column \"gemprice\""},
        // One problem stays one line, even for a cell that spans two.
        BrokenTable{"CellWithALineBreak",
                    [](auto& f) { f.SetLine("tier.csv", 3, "2,\"lo\nts\",0,Gold,3.6,64,0,7"); }, "tier.csv",
                    ":3:2: column \"price\": expected a whole number, found \"lo\\nts\""},
        BrokenTable{"ColumnTwice", [](auto& f) { f.SetLine("monster.csv", 1, "id,name,tier,ID"); },
                    "monster.csv", ":1:4: column \"id\" appears twice"},
        BrokenTable{"RowTooShort", [](auto& f) { f.SetLine("monster.csv", 4, "12,Squish"); }, "monster.csv",
                    ":4:3: the row has 2 cells, the header has 3"},
        BrokenTable{"UnknownEnumerationName",
                    [](auto& f) { f.SetLine("level_up.csv", 2, "2,Gems,500,true"); }, "level_up.csv",
                    ":2:2: column \"bonustype\": unknown name \"Gems\"; expected one of Coin (0), Ruby (1), "
                    "Park_Airline (2), Park_Airline_Ruby (3)"},
        BrokenTable{"EnumerationValueOutOfRange",
                    [](auto& f) { f.SetLine("tier.csv", 3, "2,880,0,2,3.6,64,0,7"); }, "tier.csv",
                    ":3:4: column \"priceunit\": unknown name \"2\"; expected one of Gold (0), Gem (1)"},
        BrokenTable{"NotABool", [](auto& f) { f.SetLine("level_up.csv", 2, "2,Coin,500,maybe"); },
                    "level_up.csv", ":2:4: column \"bonusairline\": expected true or false, found \"maybe\""},
        BrokenTable{"QuoteNeverClosed", [](auto& f) { f.SetLine("monster.csv", 4, "12,\"Squish,1"); },
                    "monster.csv", ":4:2: a quoted cell is never closed (a \" is missing)"},
        BrokenTable{"MissingFile", [](auto& f) { f.Remove("constant.csv"); }, "constant.csv",
                    ": the table file is missing"},
        BrokenTable{"EmptyFile", [](auto& f) { f.Write("shop_airline.csv", "\n\n"); }, "shop_airline.csv",
                    ":1: the header row with the column names is missing"},
        BrokenTable{"TiersOutOfOrder", [](auto& f) { f.SetLine("tier.csv", 3, "3,880,0,Gold,3.6,64,0,7"); },
                    "tier.csv",
                    ":3:1: tier 2 was expected here (rows are tiers 1, 2, 3 ... in order), found 3"},
        BrokenTable{"TierWithoutMonster",
                    [](auto& f) {
                        f.RemoveLine("monster.csv", 6);  // both monsters of tier 2: ids 20 and 21
                        f.RemoveLine("monster.csv", 5);
                    },
                    "tier.csv", ":3:1: tier 2 has no monster in monster.csv"},
        BrokenTable{"MonsterOfNoTier", [](auto& f) { f.SetLine("monster.csv", 4, "12,Squish,37"); },
                    "monster.csv", ":4:3: tier 37 does not exist; the tier table has tiers 1 to 36"},
        BrokenTable{"MonsterIdZero", [](auto& f) { f.SetLine("monster.csv", 4, "0,Squish,1"); },
                    "monster.csv", ":4:1: monster id must be 1 or more, found 0"},
        BrokenTable{"MonsterIdRepeated", [](auto& f) { f.SetLine("monster.csv", 4, "11,Squish,1"); },
                    "monster.csv", ":4:1: monster id 11 is already used on line 3"},
        BrokenTable{"GuideMonsterMissing", [](auto& f) { f.SetLine("monster.csv", 2, "13,Blobbit,1"); },
                    "monster.csv", ":1:1: monster id 10 is missing; the first-run guide sells it"},
        BrokenTable{"GuideMonsterNotTierOne",
                    [](auto& f) {
                        // Id 10 moves to a row of tier 2. Its old row gets the unused id 13, as
                        // leaving 10 there would add a repeated id. Tier 1 still has monsters and
                        // so does tier 2, so the wrong tier of monster 10 is the only problem
                        // left.
                        f.SetLine("monster.csv", 2, "13,Blobbit,1");
                        f.SetLine("monster.csv", 5, "10,Sproutling,2");
                    },
                    "monster.csv",
                    ":5:3: monster 10 must be of tier 1, since the first-run guide sells it; found tier 2"},
        BrokenTable{"NoConstantsRow", [](auto& f) { f.KeepLines("constant.csv", 1); }, "constant.csv",
                    ":1: there is no row; the first row holds the game's constants"},
        BrokenTable{"LevelRewardsNotFromLevelTwo", [](auto& f) { f.RemoveLine("level_up.csv", 2); },
                    "level_up.csv",
                    ":2:1: level 2 was expected here (rows are the rewards for levels 2, 3, 4 ... in order), "
                    "found 3"},
        BrokenTable{
            "TooFewAirlineRows", [](auto& f) { f.KeepLines("shop_airline.csv", 5); }, "shop_airline.csv",
            ":1: the shop offers 5 airline upgrades (one per airline colour) but the table has only 4 rows"},
        BrokenTable{"ThousandBeyondTheNumbers",
                    [](auto& f) { f.SetLine("tier.csv", 3, "2,880,15,Gold,3.6,64,0,7"); }, "tier.csv",
                    ":3:3: pricethousand must be from 0 to 14, found 15"},
        BrokenTable{"NegativePrice", [](auto& f) { f.SetLine("tier.csv", 3, "2,-880,0,Gold,3.6,64,0,7"); },
                    "tier.csv", ":3:2: price must not be negative, found -880"},
        BrokenTable{
            "EarningTimesAirlinePasses2To31",
            [](auto& f) { f.SetLine("tier.csv", 3, "2,880,0,Gold,3.6,800000000,0,7"); }, "tier.csv",
            ":3:6: earning 800000000 times the largest airline factor reaches 2^31; use fewer digits and a "
            "larger count of thousands"},
        BrokenTable{"StandingSpeed", [](auto& f) { f.SetLine("tier.csv", 3, "2,880,0,Gold,0,64,0,7"); },
                    "tier.csv", ":3:5: speed must be above 0, found 0.000000"}),
    [](const testing::TestParamInfo<BrokenTable>& info) { return info.param.name; });

TEST(ConfigLoading, ShippedTablesLoad) {
    const ConfigLoad load = LoadConfigTables(TableFiles::ShippedDir().string(), kShopUpgrades);
    // ADD_FAILURE does not end the test, so a bad shipped table shows its whole list of errors in
    // one run.
    for (const ConfigError& e : load.result.errors) ADD_FAILURE() << e.ToString();
    EXPECT_FALSE(load.tables.tierConfig.dataArray.empty());
}

// The exact count guards both directions. Stopping at the first bad table would give 1, while
// treating the unreadable tier table as one without tier 2 would add follow-on errors about its
// monsters and give more than 3.
TEST(ConfigLoading, EveryProblemIsReportedAtOnce) {
    TableFiles files;
    files.SetLine("tier.csv", 3, "2,lots,0,Gold,3.6,64,0,7");
    files.SetLine("monster.csv", 4, "11,Squish,1");
    files.SetLine("level_up.csv", 2, "2,Gems,500,true");
    const ConfigLoad load = LoadConfigTables(files.Dir().string(), kShopUpgrades);
    EXPECT_EQ(load.result.errors.size(), 3u);
}

TEST(ConfigLoading, ShopOfferingMoreUpgradesThanFactorsIsRefused) {
    TableFiles files;
    // The sixth row makes the table long enough for six upgrades, which keeps the message about
    // too few rows away and leaves only the limit of the factors. The added text starts a row of
    // its own only if the file ends with a line break.
    files.Write("shop_airline.csv", files.Read("shop_airline.csv") + "6,1,8,3.0\n");
    // Passes 6 directly in place of kShopUpgrades, as the limit of 5 must hold whatever the number
    // of colours.
    const ConfigLoad load = LoadConfigTables(files.Dir().string(), 6);
    ASSERT_EQ(load.result.errors.size(), 1u);
    EXPECT_EQ(
        load.result.errors.front().ToString(),
        files.Path("shop_airline.csv") +
            ":1: the shop is set to offer 6 airline upgrades, but the earnings factors allow at most 5");
}

// What spreadsheets do to a file must not matter: column order and case, extra columns, quoting,
// CRLF, a byte order mark, enumeration values by number and names in any case.
TEST(ConfigLoading, ReadsSpreadsheetVariations) {
    TableFiles files;
    // The byte order mark has a literal of its own, so its last hex escape cannot swallow a header
    // letter from A to F. Levels must still run 2, 3, 4, or the order check would refuse the table
    // before the variations are seen.
    files.Write("level_up.csv",
                "\xEF\xBB\xBF"
                "Note,BonusValue,NEXTLV,bonustype,bonusairline\r\n"
                "\"first, small\",500,2,coin,TRUE\r\n"
                ",0,3,2,1\r\n"
                "\r\n"
                "later,7,4,park_airline_ruby,no\r\n");
    const ConfigLoad load = LoadConfigTables(files.Dir().string(), kShopUpgrades);
    for (const ConfigError& e : load.result.errors) ADD_FAILURE() << e.ToString();
    const auto& rows = load.tables.levelUpConfig.dataArray;
    // Four lines follow the header and one of them is blank, which leaves three rows. The assert
    // also protects the indexing below.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].bonustype, BonusType::Coin);
    // The quoted note contains a comma; if it split the cell, 500 would slide out of the
    // BonusValue column.
    EXPECT_EQ(rows[0].bonusvalue, 500);
    EXPECT_TRUE(rows[0].bonusairline);
    // The cell holds 2, the number of this name in the enumeration, and the 1 beside it is read as
    // true.
    EXPECT_EQ(rows[1].bonustype, BonusType::Park_Airline);
    EXPECT_TRUE(rows[1].bonusairline);
    EXPECT_EQ(rows[2].bonustype, BonusType::Park_Airline_Ruby);
    EXPECT_EQ(rows[2].nextlv, 4);
    // The word no is read as false, whereas an unknown word such as maybe is refused in the table
    // above.
    EXPECT_FALSE(rows[2].bonusairline);
}

}  // namespace
