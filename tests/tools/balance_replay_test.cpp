// The simulator against the game itself: the headless game replays the first two hours of the
// greedy career, at the same moments, and must end up where the career says it does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_game.hpp"
#include "tools/balance/career.hpp"
#include "tools/balance/replay_script.hpp"
#include "tools/balance/strategy.hpp"

namespace {

using namespace testing_support;

constexpr double kHorizon = 2 * 3600;
constexpr double kDumpEvery = 600;

double CoinsOf(const nlohmann::json& dump) {
    double v = 0;
    const auto& groups = dump.at("coin_groups");
    for (size_t i = groups.size(); i-- > 0;) v = v * 1000 + groups[i].get<double>();
    return v;
}

TEST(BalanceReplayTest, GreedyCareerAgreesWithTheHeadlessGameForTwoHours) {
    const std::string tables = std::string(MERGELINGS_DATA_DIR) + "/tables";
    balance::CareerOptions options;
    options.tablesDir = tables;
    options.days = kHorizon / 86400;
    options.checkpoints = balance::ReplayDumpTimes(kHorizon, kDumpEvery);
    const balance::CareerResult career = balance::PlayCareer(*balance::StrategyNamed("greedy"), options);
    ASSERT_EQ(career.checkpoints.size(), options.checkpoints.size());
    // Two hours of greedy play climb far: a replay of a career stuck on the board proves little.
    ASSERT_GE(career.checkpoints.back().tier, 15);

    const std::string folder = TempFolder("balance_replay");
    const std::string script = balance::ReplayScript(career, tables, kHorizon, kDumpEvery, folder);
    // Every tier's arrival is an `expect` one lap after the career's: a purchase the game could not
    // pay, or a merge that found no partner, fails the run.
    const GameRun run = RunScript(MERGELINGS_BINARY, folder, script, "--seed 1");
    ASSERT_EQ(run.status, 0) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0) << run.err;

    for (size_t i = 0; i < options.checkpoints.size(); ++i) {
        const double t = options.checkpoints[i];
        SCOPED_TRACE("after " + std::to_string(static_cast<int>(t)) + " s");
        const nlohmann::json dump =
            nlohmann::json::parse(ReadText(folder + "/dump-" + std::to_string(std::lround(t)) + ".json"));
        for (const auto& toast : dump.at("toasts")) ADD_FAILURE() << "the game said " << toast.dump();
        // The greedy player spends nearly all it has, so the balance is held to 1 % of the coins
        // earned so far: the same purchases leave the same difference in hand.
        EXPECT_NEAR(CoinsOf(dump), career.checkpoints[i].coins, 0.01 * career.earned[i]);
        EXPECT_EQ(dump.at("progress").at("unlocked_plane").get<int>(), career.checkpoints[i].tier);
        EXPECT_EQ(dump.at("level").at("level").get<int>(), career.checkpoints[i].level);
    }
}

}  // namespace
