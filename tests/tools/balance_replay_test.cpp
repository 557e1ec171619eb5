// The simulator against the game itself: the headless game replays the first two hours of the
// greedy career, at the same moments, and must end up where the career says it does; on the
// shipped tables and on tables of other speeds, prices and airline levels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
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

struct TableSet {
    const char* name;
    std::string dataDir;
    int leastTier;         // two hours of greedy play climb at least this far...
    int leastAirlineBuys;  // ... and buy this many airline upgrades
};

void PrintTo(const TableSet& set, std::ostream* os) {
    *os << set.name;
}

class BalanceReplayTest : public testing::TestWithParam<TableSet> {};

TEST_P(BalanceReplayTest, GreedyCareerAgreesWithTheHeadlessGameForTwoHours) {
    const TableSet& set = GetParam();
    balance::CareerOptions options = balance::OptionsFor(set.dataDir);
    options.days = kHorizon / 86400;
    options.checkpoints = balance::ReplayDumpTimes(kHorizon, kDumpEvery);
    const balance::CareerResult career = balance::PlayCareer(*balance::StrategyNamed("greedy"), options);
    ASSERT_EQ(career.checkpoints.size(), options.checkpoints.size());
    // A replay of a career stuck on the board proves little.
    ASSERT_GE(career.checkpoints.back().tier, set.leastTier);
    int airlineBuys = 0;
    for (const balance::Action& a : career.actions) airlineBuys += a.kind == balance::Action::Kind::Airline;
    ASSERT_GE(airlineBuys, set.leastAirlineBuys);

    const std::string folder = TempFolder(std::string("balance_replay_") + set.name);
    balance::ReplayOptions replay;
    replay.until = kHorizon;
    replay.every = kDumpEvery;
    replay.dumpDir = folder;
    const std::string script = balance::ReplayScript(career, options.tablesDir, replay);
    // Every tier's arrival is an `expect` one lap after the career's, and every check the coins,
    // tier and level of the career: a purchase the game could not pay, a merge that found no
    // partner, or a balance that drifted fails the run.
    const std::string file = WriteFile(folder, "s.scn", script);
    const GameRun run = RunGame("/usr/bin/env", "MERGELINGS_DATA='" + set.dataDir + "' '" +
                                                    MERGELINGS_BINARY + "' --headless --script '" + file +
                                                    "' --save-dir '" + folder + "/save' --seed 1");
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

// The eight airline levels of the test tables are more than the game's earnings factors and
// airline colours let the shop sell: a simulator that bought the rows beyond would fail the replay.
INSTANTIATE_TEST_SUITE_P(
    Tables, BalanceReplayTest,
    testing::Values(TableSet{"shipped", MERGELINGS_DATA_DIR, 15, 2},
                    TableSet{"eight_airlines",
                             std::string(MERGELINGS_SOURCE_DIR) + "/tests/tools/data/eight_airlines", 15, 5}),
    [](const testing::TestParamInfo<TableSet>& info) { return info.param.name; });

// Whether every `expect coin_groups.K OP V` line holds for a balance of `coins`.
bool Hold(const std::vector<std::string>& lines, double coins) {
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string expect, path, op;
        long long value = 0;
        in >> expect >> path >> op >> value;
        const int k = std::stoi(path.substr(path.find('.') + 1));
        const auto group = static_cast<long long>(std::fmod(std::floor(coins / std::pow(1000.0, k)), 1000.0));
        const bool ok = op == "==" ? group == value : op == ">=" ? group >= value : group <= value;
        if (!ok) return false;
    }
    return true;
}

struct CoinRange {
    double low, high;
    double outside;  // a balance the lines must refuse
};

void PrintTo(const CoinRange& r, std::ostream* os) {
    *os << r.low << " to " << r.high << ", not " << r.outside;
}

class CoinExpectsTest : public testing::TestWithParam<CoinRange> {};

TEST_P(CoinExpectsTest, HoldWithinTheRangeAndRefuseFarOutside) {
    const CoinRange& r = GetParam();
    const std::vector<std::string> lines = balance::CoinExpects(r.low, r.high);
    for (double coins : {r.low, (r.low + r.high) / 2, r.high}) EXPECT_TRUE(Hold(lines, coins)) << coins;
    EXPECT_FALSE(Hold(lines, r.outside)) << r.outside;
    EXPECT_FALSE(Hold(lines, r.high * 1000 + 1000)) << "a thousandfold";
}

INSTANTIATE_TEST_SUITE_P(Ranges, CoinExpectsTest,
                         testing::Values(CoinRange{0, 40, 41},                        // a few coins
                                         CoinRange{5'073'456, 5'173'456, 5'300'000},  // one leading group
                                         CoinRange{5'073'456, 5'173'456, 4'950'000},  // ... from below
                                         CoinRange{990'000, 1'010'000, 2'000'000},    // across a thousandfold
                                         CoinRange{4.9e15, 5.2e15, 6.1e15}));         // far up

}  // namespace
