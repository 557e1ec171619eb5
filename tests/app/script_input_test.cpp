// What a script may hold: UTF-8 text, and numbers within each command's range (what it may not is
// in the bad-script cases of scenario_runner_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/scenario_runner.hpp"
#include "engine/runtime/log.hpp"
#include "tests/support/run_game.hpp"

using testing_support::RunScript;
using testing_support::TempFolder;

namespace {

TEST(ScriptInputTest, TakesUtf8TextAByteOrderMarkAndNumbersAtTheirLimits) {
    const std::string dir = TempFolder("script-good-input");
    auto r = RunScript(MERGELINGS_BINARY, dir,
                       "\xEF\xBB\xBF"
                       "frames 0\nwait 0\nframes 1\nclock +3155760000\nclock -3155760000\n"
                       "expect scene != \"Mérgé 🐉\"\nexpect board length 4e0\npress -1000 1000\nrelease\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

// A text the game holds that is not UTF-8 (a save path from the command line, say, in a logged
// error) still leaves a dump that is valid JSON.
TEST(ScriptInputTest, TheDumpIsValidJsonWhateverBytesItHolds) {
    const std::string dir = TempFolder("script-dump-bytes");
    app::RunnerOptions o;
    o.saveDir = dir + "/save";
    app::ScenarioRunner runner(o);
    runner.AddCommand("log-odd-bytes",
                      {0, 0, "log-odd-bytes", nullptr, [](app::ScenarioRunner&, const auto&) {
                           engine::Log().error("cannot write /saves/\xff\xfe/mergelings.db");
                       }});
    ASSERT_EQ(runner.RunText("log-odd-bytes\ndump " + dir + "/d.json\n"), 0);
    std::ifstream in(dir + "/d.json");
    const auto dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    ASSERT_EQ(dump["log_errors"].size(), 1u);
    EXPECT_NE(dump["log_errors"][0].get<std::string>().find("/saves/\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
