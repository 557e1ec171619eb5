/*
 * Runs the game binary on the shipped data and on copies with one value spoiled, and checks the
 * exit status and the complaint. A spoiled copy lives in the test's own folder, so the source tree
 * is never edited. The binary is pointed at it either by the argument of `--check-data` or through
 * the MERGELINGS_DATA variable, and both ways must end with status 2 and name the place of the
 * error.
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
    // Counts from 1, as the complaints do: lineNo 2 replaces the second line and is reported as
    // `tier.csv:2:`. A lineNo past the end would leave the table as it was.
    for (int n = 1; std::getline(in, l); ++n) out << (n == lineNo ? line : l) << "\n";
    in.close();
    // The unnamed stream is closed at the end of this statement, so the table is fully on disk
    // before a game reads it.
    std::ofstream(file) << out.str();
    return dir;
}

TEST(DataCheckTest, TheShippedDataIsOk) {
    auto r = RunGame(MERGELINGS_BINARY, "--check-data");
    EXPECT_EQ(r.status, 0) << r.err;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(r.out.rfind("data OK", 0), 0u) << r.out;
}

TEST(DataCheckTest, BrokenTablesStopTheGameBeforeAnythingIsWritten) {
    std::string dir = BrokenData("broken-tier", "tier.csv", 2, "1,abc,0,0");
    auto check = RunGame(MERGELINGS_BINARY, "--check-data '" + dir + "/data'");
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.err.find("tier.csv:2:"), std::string::npos) << check.err;

    // Must come before the run with the broken data, which reads the `s.scn` this call leaves in
    // the folder.
    auto run = RunScript(MERGELINGS_BINARY, dir, "wait 1\n");
    const std::string script = dir + "/s.scn";
    // The game is started with that data through the environment.
    auto withData =
        RunGame("/usr/bin/env", "MERGELINGS_DATA='" + dir + "/data' '" + std::string(MERGELINGS_BINARY) +
                                    "' --headless --script '" + script + "' --save-dir '" + dir + "/save2'");
    EXPECT_EQ(run.status, 0) << run.err;  // the shipped data, for comparison
    EXPECT_EQ(withData.status, 2) << withData.err;
    EXPECT_NE(withData.err.find("tier.csv:2:"), std::string::npos) << withData.err;
    // A save folder of its own, `save2`, because the comparison run has already played in this
    // test's folder.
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
    // Stops here if the text is gone; replacing at npos would throw instead of explaining itself.
    ASSERT_NE(json.find(shipped), std::string::npos) << "the shipped configuration changed";
    json.replace(json.find(shipped), shipped.size(), "\"rewardedVideoAmount\": 10");
    WriteFile(dir + "/data", "game_config.json", json);

    auto check = RunGame(MERGELINGS_BINARY, "--check-data '" + dir + "/data'");
    EXPECT_EQ(check.status, 2);
    // The complaint has to give both sides: the table's untouched 5 and the 10 written above.
    EXPECT_NE(check.err.find("constant.csv:2:4: adrewardgem is 5"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find("GameConfig.rewardedVideoAmount 10"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find("1 problem"), std::string::npos) << check.err;
}

}  // namespace
