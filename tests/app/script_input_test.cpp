// What a script may hold: UTF-8 text, and numbers within each command's range (what it may not is
// in the bad-script cases of scenario_runner_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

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

// The lines a recording writes, at the ends of their ranges: the settings at the top (the device
// clock at either end of its range), and a `moves` line of the most pairs, a frame each.
TEST(ScriptInputTest, TakesTheRecordingsLinesAtTheirLimits) {
    std::string moves = "moves";
    for (int i = 0; i < 600; ++i) moves += " -10000 10000";
    for (const std::string& text :
         {"seed 4294967295\ndevice-clock 253402300799000 86400\nstart home\nframes 1\n"
          "input down -10000 10000\ninput move 10000 -10000\ninput up 0.5 -0.5\ninput wheel 0 0 -1000\n"
          "input wheel 1 1 1000\ninput key end\ninput text \"\"\nframes 1\n" +
              moves + "\nclock zone -86400\nclock zone 86400\nframes 1\nexpect frame == 603\n",
          std::string("seed 1\ndevice-clock 0 -86400\nstart title\nframes 1\nexpect scene == First\n")}) {
        const auto r = RunScript(MERGELINGS_BINARY, TempFolder("script-recording-limits"), text);
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// A text the game holds that is not UTF-8 (a save path from the command line, say, in a logged
// error) still leaves a dump that is valid JSON.
TEST(ScriptInputTest, TheDumpIsValidJsonWhateverBytesItHolds) {
    const std::string dir = TempFolder("script-dump-bytes");
    // The error memory is the process's: what the tests before this one in the program logged is
    // not this run's.
    engine::TakeLoggedErrors();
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
