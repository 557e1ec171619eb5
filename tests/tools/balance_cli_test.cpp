// mergelings-balance as a designer runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_game.hpp"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// A copy of the shipped data with one cell of tier.csv spoiled.
std::string BrokenData(const std::string& name) {
    const fs::path dir = TempFolder(name);
    // The spoiling happens in a copy, so the shipped tables stay as they are for other tests.
    fs::copy(MERGELINGS_DATA_DIR, dir / "data", fs::copy_options::recursive);
    std::string tiers = ReadText((dir / "data/tables/tier.csv").string());
    // This takes the first "3.5" in the whole file. If the table no longer holds that text, find
    // returns npos and replace throws std::out_of_range, so the test can't go on with unspoiled
    // data.
    tiers.replace(tiers.find("3.5"), 3, "0");  // tier 1's speed
    WriteFile((dir / "data/tables").string(), "tier.csv", tiers);
    return (dir / "data").string();
}

TEST(BalanceCliTest, BrokenTablesAreRefusedAsTheGameRefusesThem) {
    const std::string data = BrokenData("balance_broken");
    const GameRun check = RunGame(MERGELINGS_BINARY, "--check-data '" + data + "'");
    const GameRun balance = RunGame(MERGELINGS_BALANCE, "'" + data + "' --days 1");
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(balance.status, 2);
    // Both programs get the same folder, so their messages can be compared whole, paths included.
    EXPECT_EQ(balance.err, check.err);
    // Refused tables must not leave a half-printed report on standard output.
    EXPECT_EQ(balance.out, "");
}

TEST(BalanceCliTest, WritesTheTablesAndPlotsAndChecksThePace) {
    const std::string out = TempFolder("balance_out");
    const std::string pace = WriteFile(out, "pace.csv",
                                       "strategy,what,value,clock,bound,time\n"
                                       "idle,tier,5,play,within,1h\n"
                                       "idle,tier,30,game,within,1d\n");
    const GameRun run = RunGame(
        MERGELINGS_BALANCE, "--strategy idle --days 2 --out '" + out + "/plots' --check-pace '" + pace + "'");
    // A missed pace ends with 1, while refused tables and a bad command line end with 2.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("tier 10 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("pace missed: " + pace + ":3: idle: idle tier 30 within 1d of game time"),
              std::string::npos)
        << run.out;
    // The met row must not be mentioned at all.
    EXPECT_EQ(run.out.find(pace + ":2:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("idle: 2d 0h of game time, 1h 0m played"), std::string::npos) << run.out;
    // The floor of 1000 bytes catches files that were created but hold little more than a header.
    // For a missing file, file_size throws, which fails the test too.
    for (const char* file : {"milestones.csv", "samples.csv", "tiers.png", "coins.png", "levels.png"})
        EXPECT_GT(fs::file_size(fs::path(out) / "plots" / file), 1000u) << file;
}

TEST(BalanceCliTest, UnknownStrategyIsACommandLineError) {
    const GameRun run = RunGame(MERGELINGS_BALANCE, "--strategy lazy");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no strategy named \"lazy\""), std::string::npos) << run.err;
}

const std::string kEightAirlines = std::string(MERGELINGS_SOURCE_DIR) + "/tests/tools/data/eight_airlines";

// Whether a table's header line keeps its columns apart: every cell but the last is followed by
// at least two spaces.
bool ColumnsApart(const std::string& out, const std::string& header) {
    // Two kinds of column title exist: "first" picks the one with two clocks, and other values
    // pick the one with coins and rubies.
    const std::string cell = header == "first" ? " (game / play)" : " (coins, rubies)";
    for (size_t at = out.find(cell); at != std::string::npos; at = out.find(cell, at + 1)) {
        // The title's closing bracket is the last character before `end`. With the 14 characters
        // of " (game / play)" found at 10, `end` is 24, and characters 24 and 25 must both be
        // spaces unless the line or the text stops there.
        const size_t end = at + cell.size();
        if (end < out.size() && out[end] != '\n' && out.compare(end, 2, "  ") != 0) return false;
    }
    return true;
}

TEST(BalanceCliTest, ComparedTablesAreCountedPrintedAndHeldToThePace) {
    const std::string out = TempFolder("balance_compare");
    // Tier 36 within an hour is out of reach on both sets of tables, so the one row must be
    // reported twice.
    const std::string pace = WriteFile(out, "pace.csv",
                                       "strategy,what,value,clock,bound,time\n"
                                       "idle,tier,36,game,within,1h\n");
    const GameRun run = RunGame(MERGELINGS_BALANCE,
                                "--days 1 --compare '" + kEightAirlines + "' --check-pace '" + pace + "'");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(ColumnsApart(run.out, "first")) << run.out;
    EXPECT_TRUE(ColumnsApart(run.out, "after")) << run.out;
    // The count takes in the careers on both sets of tables.
    EXPECT_NE(run.out.find("6 careers played"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("compared:\ngreedy: 1d 0h of game time"), std::string::npos) << run.out;
    const std::string missed = "pace missed: " + pace + ":2: idle: idle tier 36 within 1h of game time";
    // The line break right after "1d 0h" is what tells this miss from the next one, which goes on
    // with the folder of the compared tables.
    EXPECT_NE(run.out.find(missed + ": not reached in 1d 0h\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(missed + ": not reached in 1d 0h (on " + kEightAirlines + "/tables)\n"),
              std::string::npos)
        << run.out;
}

TEST(BalanceCliTest, ReplayOutIsAScenarioTheGamePlaysToTheSameState) {
    const std::string folder = TempFolder("balance_replay_out");
    const std::string script = folder + "/greedy.scn";
    // The career lasts 0.01 days, which is 864 s, but the replay asks for 0.5 hours, which is 1800
    // s. The checks at 1200 s and 1800 s therefore lie beyond the days asked for.
    const GameRun balance = RunGame(MERGELINGS_BALANCE, "'" + kEightAirlines +
                                                            "' --strategy greedy --days 0.01 "
                                                            "--replay-hours 0.5 --replay-out '" +
                                                            script + "'");
    // Without a written script the rest of the test has nothing to read or play, so it stops here.
    ASSERT_EQ(balance.status, 0) << balance.err;
    EXPECT_NE(balance.out.find("MERGELINGS_DATA='" + kEightAirlines + "'"), std::string::npos) << balance.out;
    const std::string text = ReadText(script);
    // A check every 10 minutes of game time: the coins, the highest tier and the level.
    for (const char* at : {"# after 600 s", "# after 1200 s", "# after 1800 s"})
        EXPECT_NE(text.find(at), std::string::npos) << at;
    // One level line belongs to each check, so 1800 s at one check per 600 s gives 3.
    size_t levels = 0;
    for (size_t at = text.find("expect level.level =="); at != std::string::npos;
         at = text.find("expect level.level ==", at + 1))
        ++levels;
    EXPECT_EQ(levels, 3u);
    EXPECT_NE(text.find("expect coin_groups."), std::string::npos);

    // RunGame puts its first argument in quotes as a program name, so a variable can't be set in
    // front of it. Running env as the program lets the assignment travel among the arguments.
    const GameRun game = RunGame("/usr/bin/env", "MERGELINGS_DATA='" + kEightAirlines + "' '" +
                                                     MERGELINGS_BINARY + "' --headless --script '" + script +
                                                     "' --save-dir '" + folder + "/save' --fresh");
    // A failure shows the last 3000 characters of the output, where the run stopped.
    EXPECT_EQ(game.status, 0) << game.out.substr(game.out.size() > 3000 ? game.out.size() - 3000 : 0);
}

TEST(BalanceCliTest, ReplayOutThatCannotBeWrittenIsNamed) {
    const std::string folder = TempFolder("balance_replay_unwritable");
    const GameRun run = RunGame(MERGELINGS_BALANCE,
                                "--strategy greedy --days 0.01 --replay-hours 0.5 "
                                "--replay-out '" +
                                    folder + "/no/such/folder/r.scn'");
    // The command line itself is valid, so this is status 1 and not the 2 of an unknown strategy.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no/such/folder/r.scn: cannot be written"), std::string::npos) << run.err;
}

}  // namespace
