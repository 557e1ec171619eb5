/*
 * Runs the game binary as a child process on data folders and judges it by exit status, error text
 * and what is left on disk. Apart from the shipped data and the plain file, each test copies the
 * shipped folder into its own temporary one and makes a single edit, so a complaint can be tied to
 * that edit. The copy goes to --check-data as an argument and, where a real start is tested too,
 * to a headless run through MERGELINGS_DATA. Both must exit with status 2 and name the same spot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_game.hpp"

using testing_support::RunGame;
using testing_support::RunScript;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// A copy of the shipped data with one table line replaced.
std::string BrokenData(const std::string& name, const std::string& table, int lineNo,
                       const std::string& line) {
    std::string dir = TempFolder(name);
    std::filesystem::copy(std::string(MERGELINGS_SOURCE_DIR) + "/data", dir + "/data",
                          std::filesystem::copy_options::recursive);
    std::string file = dir + "/data/tables/" + table;
    std::ifstream in(file);
    std::stringstream out;
    std::string l;
    // Lines count from 1 with the header included, as in the checker's messages, so lineNo 2 is
    // the first data row. A number past the end changes nothing.
    for (int n = 1; std::getline(in, l); ++n) out << (n == lineNo ? line : l) << "\n";
    in.close();
    // The temporary stream is closed at the end of this statement, so the table is fully on disk
    // before a game process reads it.
    std::ofstream(file) << out.str();
    return dir;
}

TEST(DataCheckTest, TheShippedDataIsOk) {
    auto r = RunGame(MERGELINGS_BINARY, "--check-data");
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind with position 0 matches only at the very start of the output.
    EXPECT_EQ(r.out.rfind("data OK", 0), 0u) << r.out;
}

TEST(DataCheckTest, BrokenTablesStopTheGameBeforeAnythingIsWritten) {
    std::string dir = BrokenData("broken-tier", "tier.csv", 2, "1,abc,0,0");
    auto check = RunGame(MERGELINGS_BINARY, "--check-data '" + dir + "/data'");
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.err.find("tier.csv:2:"), std::string::npos) << check.err;

    auto run = RunScript(MERGELINGS_BINARY, dir, "wait 1\n");
    // Nothing in this test writes s.scn itself: it counts on the RunScript call above having left
    // it in dir.
    const std::string script = dir + "/s.scn";
    // The game is started with that data through the environment.
    auto withData =
        RunGame("/usr/bin/env", "MERGELINGS_DATA='" + dir + "/data' '" + std::string(MERGELINGS_BINARY) +
                                    "' --headless --script '" + script + "' --save-dir '" + dir + "/save2'");
    EXPECT_EQ(run.status, 0) << run.err;  // the shipped data, for comparison
    EXPECT_EQ(withData.status, 2) << withData.err;
    EXPECT_NE(withData.err.find("tier.csv:2:"), std::string::npos) << withData.err;
    // A save folder of its own, apart from the first run's, so that its absence tells of the
    // refused start alone.
    EXPECT_FALSE(std::filesystem::exists(dir + "/save2"));
}

TEST(DataCheckTest, ARubyShopThatPromisesOtherRubiesThanAVideoCreditsIsRefused) {
    const std::string dir = TempFolder("reward-mismatch");
    std::filesystem::copy(std::string(MERGELINGS_SOURCE_DIR) + "/data", dir + "/data",
                          std::filesystem::copy_options::recursive);
    const std::string file = dir + "/data/game_config.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string json = text.str();
    const std::string shipped = "\"rewardedVideoAmount\": 5";
    // If the text were not found, the replace below would throw on npos; this stops first and says
    // why.
    ASSERT_NE(json.find(shipped), std::string::npos) << "the shipped configuration changed";
    json.replace(json.find(shipped), shipped.size(), "\"rewardedVideoAmount\": 10");
    WriteFile(dir + "/data", "game_config.json", json);

    auto check = RunGame(MERGELINGS_BINARY, "--check-data '" + dir + "/data'");
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.err.find("constant.csv:2:4: adrewardgem is 5"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find("GameConfig.rewardedVideoAmount 10"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find("1 problem"), std::string::npos) << check.err;
}

// Data the check refuses, the game refuses too, before it writes anything; and the other way round.
struct Disagreeing {
    const char* name;
    const char* file;  // under data/
    // Must occur in the shipped file; only the first occurrence is changed.
    const char* from;  // replaced once in it
    const char* to;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the
// struct's raw bytes.
void PrintTo(const Disagreeing& c, std::ostream* os) {
    *os << c.name;
}

class DataCheckAndGameTest : public ::testing::TestWithParam<Disagreeing> {};

TEST_P(DataCheckAndGameTest, BothRefuseIt) {
    const Disagreeing& c = GetParam();
    const std::string dir = TempFolder(std::string("data-agree-") + c.name);
    std::filesystem::copy(std::string(MERGELINGS_SOURCE_DIR) + "/data", dir + "/data",
                          std::filesystem::copy_options::recursive);
    const std::string file = dir + "/data/" + c.file;
    std::string text = testing_support::ReadText(file);
    ASSERT_NE(text.find(c.from), std::string::npos) << "the shipped " << c.file << " changed";
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    std::ofstream(file, std::ios::trunc) << text;

    auto check = RunGame(MERGELINGS_BINARY, "--check-data '" + dir + "/data'");
    EXPECT_EQ(check.status, 2) << check.err;
    EXPECT_NE(check.err.find(c.message), std::string::npos) << check.err;
    const std::string script = WriteFile(dir, "s.scn", "frames 2\n");
    auto game =
        RunGame("/usr/bin/env", "MERGELINGS_DATA='" + dir + "/data' '" + std::string(MERGELINGS_BINARY) +
                                    "' --headless --script '" + script + "' --save-dir '" + dir + "/save'");
    EXPECT_EQ(game.status, 2) << game.err;
    EXPECT_NE(game.err.find(c.message), std::string::npos) << game.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/save/mergelings.db"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataCheckAndGameTest,
    ::testing::Values(Disagreeing{"RewardNotCredited", "game_config.json", "\"rewardedVideoAmount\": 5",
                                  "\"rewardedVideoAmount\": 10", "constant.csv:2:4: adrewardgem is 5"},
                      Disagreeing{"AirlineIdTwice", "tables/shop_airline.csv", "\n2,5,2,1.2", "\n1,5,2,1.2",
                                  "shop_airline.csv:3:1: airline id 1 is already used on line 2"},
                      Disagreeing{"SecondConstantRow", "tables/constant.csv", "\n15,15,0.15,5,10,5,20\n",
                                  "\n15,15,0.15,5,10,5,20\n15,15,0.15,9,10,5,20\n",
                                  "constant.csv:3: constant.csv has 2 rows"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file where the data folder should be is named as such, not as a folder that is missing.
TEST(DataCheckTest, AFileGivenForTheFolderIsSaidToBeNoFolder) {
    const std::string dir = TempFolder("check-data-file");
    // The file bears a real table's name, yet the complaint must be about the path itself, not
    // about its contents.
    const std::string file = WriteFile(dir, "tier.csv", "tier\n1\n");
    auto check = RunGame(MERGELINGS_BINARY, "--check-data '" + file + "'");
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.err.find(file + ": is not a folder"), std::string::npos) << check.err;
}

}  // namespace
