// Ten minutes of play (tests/scenarios/long_play.scn), checked stretch by stretch: wherever the
// player neither bought nor sold, the coins gained are exactly the laps paid, restarts included.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario_runner.hpp"
#include "economy/big_whole_number.hpp"
#include "tests/support/dumped_coins.hpp"
#include "tests/support/run_game.hpp"

namespace {

using nlohmann::json;
using testing_support::DumpedCoins;
using testing_support::ShownAmount;

// The script's commands between one dump and the next: for each dump, whether the player spent or
// sold anything since the last one.
std::vector<bool> StretchesWithTrade(const std::string& script) {
    std::vector<bool> trade;
    bool traded = false;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        const auto words = app::SplitScriptLine(line);
        if (words.empty()) continue;
        if (words[0] == "dump") {
            trade.push_back(traded);
            traded = false;
        } else if (words[0] == "click" || (words[0] == "drag-place" && words.back() == "bin")) {
            traded = true;  // a purchase, a sale, a panel's reward
        }
    }
    return trade;
}

TEST(LongPlayTest, TenMinutesFromAFreshStartEarnExactlyTheLapsPaidAndKeepEveryCoinAcrossRestarts) {
    const std::string source = MERGELINGS_SOURCE_DIR;
    std::ifstream in(source + "/tests/scenarios/long_play.scn");
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    const std::string dir = testing_support::TempFolder("long-play");
    const std::string file = testing_support::WriteFile(dir, "long_play.scn", script);
    const auto r =
        testing_support::RunGame("/usr/bin/env", "MERGELINGS_DATA='" + source + "/tests/scenarios/data' '" +
                                                     MERGELINGS_BINARY + "' --headless --script '" + file +
                                                     "' --save-dir '" + dir + "/save' --fresh --seed 7");
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<json> dumps;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);)
        if (!line.empty() && line[0] == '{') dumps.push_back(json::parse(line));
    const std::vector<bool> traded = StretchesWithTrade(script);
    ASSERT_EQ(dumps.size(), traded.size());

    int checked = 0, laps = 0;
    double played = dumps.front()["time"].get<double>();
    for (size_t i = 1; i < dumps.size(); ++i) {
        const json& now = dumps[i];
        // Game time starts again with every run of the game.
        const double before = dumps[i - 1]["time"].get<double>(), after = now["time"].get<double>();
        played += after >= before ? after - before : after;
        laps += static_cast<int>(now["laps"].size());
        if (traded[i]) continue;
        BigWholeNumber expected = DumpedCoins(dumps[i - 1]);
        for (const json& lap : now["laps"]) expected.Add(ShownAmount(lap["coins"].get<std::string>()));
        EXPECT_TRUE(DumpedCoins(now) == expected)
            << "the stretch before dump " << i << " at " << after << " s: " << DumpedCoins(now).ToString()
            << " instead of " << expected.ToString();
        ++checked;
    }
    EXPECT_GE(played, 590.0) << "ten minutes of play";
    EXPECT_GE(checked, 10);
    EXPECT_GE(laps, 200);
}

}  // namespace
