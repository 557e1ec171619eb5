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
    fs::copy(MERGELINGS_DATA_DIR, dir / "data", fs::copy_options::recursive);
    std::string tiers = ReadText((dir / "data/tables/tier.csv").string());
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
    EXPECT_EQ(balance.err, check.err);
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
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("tier 10 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("pace missed: " + pace + ":3: idle: idle tier 30 within 1d of game time"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(pace + ":2:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("idle: 2d 0h of game time, 1h 0m played"), std::string::npos) << run.out;
    for (const char* file : {"milestones.csv", "samples.csv", "tiers.png", "coins.png", "levels.png"})
        EXPECT_GT(fs::file_size(fs::path(out) / "plots" / file), 1000u) << file;
}

TEST(BalanceCliTest, UnknownStrategyIsACommandLineError) {
    const GameRun run = RunGame(MERGELINGS_BALANCE, "--strategy lazy");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no strategy named \"lazy\""), std::string::npos) << run.err;
}

}  // namespace
