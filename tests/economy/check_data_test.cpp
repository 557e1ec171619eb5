/*
 * Runs the check of the game tables from the outside: a folder goes in, and an exit code, an
 * output text and an error text come out. Good tables give 0, while a missing folder or bad tables
 * give 2 with the messages on the error stream. Most tests take a TableFiles folder, replace
 * single lines and look at the messages, which name file, line and cell. The last test holds the
 * accepted side of the limits, so that a range cannot be narrowed unnoticed.
 */
#include "economy/check_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/economy/table_files.hpp"

namespace {

TEST(CheckData, ShippedDataIsOk) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckData("", out, err), 0);
    const std::string text = out.str();
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // these words.
    EXPECT_EQ(text.rfind("data OK", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line";
    EXPECT_EQ(err.str(), "");
}

TEST(CheckData, AcceptsTheDataFolderOrTheTablesFolder) {
    TableFiles files;
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckData(files.Dir().string(), out, err), 0) << err.str();
    // Lies inside the test's own folder, so no real folder can be hit by chance.
    const std::string nowhere = (files.Dir() / "does-not-exist").string();
    EXPECT_EQ(RunCheckData(nowhere, out, err), 2);
    // Both calls share err and it is compared whole, so this also shows that the accepted folder
    // wrote nothing there.
    EXPECT_EQ(err.str(), nowhere + ": there is no such folder\n");
}

// One fault is a cell that cannot be read, the other a readable number that is not allowed; a
// single run has to report both.
TEST(CheckData, BrokenTablesExitWithTwoAndOneLinePerProblem) {
    TableFiles files;
    files.SetLine("monster.csv", 4, "0,Squish,1");
    files.SetLine("tier.csv", 3, "2,lots,0,Gold,3.6,64,0,7");
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckData(files.Dir().string(), out, err), 2);
    EXPECT_EQ(out.str(), "");
    // The messages are searched for and not compared whole, which leaves the order of the two
    // files open.
    const std::string text = err.str();
    EXPECT_NE(text.find(files.Path("tier.csv") + ":3:2: column \"price\""), std::string::npos) << text;
    EXPECT_NE(text.find(files.Path("monster.csv") + ":4:1: monster id must be 1 or more"), std::string::npos)
        << text;
    EXPECT_NE(text.find("data check failed: 2 problems"), std::string::npos) << text;
}

// One table line replaced by a value the game could not play right.
struct Unplayable {
    // Becomes the name of the test case, so it must be unique and made of letters and digits.
    std::string name;
    std::string file;
    int line;
    std::string text;
    std::string message;  // the start of what follows the file name
};

class UnplayableValues : public testing::TestWithParam<Unplayable> {};

// Exactly one problem is expected, so the rest of a replacement line has to stay valid. FreeTier
// pairs a price of 0 with a thousand of 1, which shows that the thousand does not rescue a zero.
TEST_P(UnplayableValues, AreRefusedAtTheirCell) {
    const Unplayable& c = GetParam();
    TableFiles files;
    files.SetLine(c.file, c.line, c.text);
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckData(files.Dir().string(), out, err), 2);
    const std::string text = err.str();
    EXPECT_EQ(text.rfind(files.Path(c.file) + c.message, 0), 0u) << text;
    EXPECT_NE(text.find("data check failed: 1 problem in"), std::string::npos) << text;
}

// Shipped lines used: tier.csv line 3 is tier 2; shop_airline.csv line 2 is the first upgrade (a coin
// price) and line 4 the third (a ruby price); constant.csv line 2 is the constants row.
INSTANTIATE_TEST_SUITE_P(
    Table, UnplayableValues,
    testing::Values(
        Unplayable{"SevenDigitTierPrice", "tier.csv", 3, "2,1000000,0,Gold,3.6,64,0,7",
                   ":3:2: price must have at most six digits, found 1000000: coin amounts compare by their "
                   "two highest groups"},
        Unplayable{"FreeTier", "tier.csv", 3, "2,0,1,Gold,3.6,64,0,7",
                   ":3:2: price must be 1 or more, found 0: a coin price of 0 stays 0 after every rise"},
        Unplayable{"FreeRubyTier", "tier.csv", 3, "2,880,0,Gold,3.6,64,0,0",
                   ":3:8: gemprice must be 1 or more, found 0: a ruby price of 0 gives it away"},
        Unplayable{"SevenDigitAirlinePrice", "shop_airline.csv", 2, "1,2000000,1,1.1",
                   ":2:2: pricevalue must have at most six digits, found 2000000"},
        Unplayable{"FreeCoinAirline", "shop_airline.csv", 2, "1,0,1,1.1",
                   ":2:2: pricevalue must be 1 or more, found 0: a coin price"},
        Unplayable{"FreeRubyAirline", "shop_airline.csv", 4, "3,0,-1,1.5",
                   ":4:2: pricevalue must be 1 or more, found 0: a ruby price"},
        Unplayable{"HugeAirlineRate", "shop_airline.csv", 2, "1,20,1,1e30",
                   ":2:4: airlineincreaserate must be above 1 and at most 3, found 1e+30"},
        Unplayable{"AirlineRateBeyondTheFactors", "shop_airline.csv", 2, "1,20,1,3.5",
                   ":2:4: airlineincreaserate must be above 1 and at most 3, found 3.5"},
        Unplayable{"AirlineRateOfNoIncrease", "shop_airline.csv", 2, "1,20,1,1",
                   ":2:4: airlineincreaserate must be above 1 and at most 3, found 1:"},
        Unplayable{"HugeOfflinePercentage", "constant.csv", 2, "15,100000000,0.15,5,10,5,20",
                   ":2:2: offlineearningpercentage must be from 1 to 100, found 100000000"},
        Unplayable{"OfflinePercentageAboveAll", "constant.csv", 2, "15,101,0.15,5,10,5,20",
                   ":2:2: offlineearningpercentage must be from 1 to 100, found 101"},
        Unplayable{"NoOfflineEarnings", "constant.csv", 2, "15,0,0.15,5,10,5,20",
                   ":2:2: offlineearningpercentage must be from 1 to 100, found 0"},
        Unplayable{"FreeTripleOffline", "constant.csv", 2, "15,15,0.15,5,0,5,20",
                   ":2:5: multipleofflineearningprice must be 1 or more, found 0"},
        Unplayable{"FreeSpeedBoost", "constant.csv", 2, "15,15,0.15,5,10,0,20",
                   ":2:6: doublespeedprice must be 1 or more, found 0"}),
    [](const testing::TestParamInfo<Unplayable>& info) { return info.param.name; });

// The ends of every range are the designers' to use.
TEST(CheckData, TheEndsOfTheRangesAreAccepted) {
    TableFiles files;
    files.SetLine("tier.csv", 2, "1,200,0,Gold,3.5,20,0,0");  // tier 1's ruby price is never asked
    // 999999 is the largest price with six digits and 1 the smallest ruby price; their neighbours
    // 1000000 and 0 are refused in the table above.
    files.SetLine("tier.csv", 3, "2,999999,0,Gold,3.6,64,0,1");
    files.SetLine("shop_airline.csv", 2, "1,999999,1,1.01");
    // A rate of exactly 3 passes, since the upper end belongs to the range; the lower end does
    // not, so the line above uses 1.01 and not 1.
    files.SetLine("shop_airline.csv", 6, "5,1,-1,3.0");
    // The highest percentage together with the lowest prices.
    files.SetLine("constant.csv", 2, "15,100,0.15,0,1,1,20");
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckData(files.Dir().string(), out, err), 0) << err.str();
    // The constants have a single row, so the lowest percentage needs a second run. The other
    // edited lines stay in place.
    files.SetLine("constant.csv", 2, "15,1,0.15,5,10,5,20");
    EXPECT_EQ(RunCheckData(files.Dir().string(), out, err), 0) << err.str();
}

}  // namespace
