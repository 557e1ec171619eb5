// A mistyped command line is refused whole, before anything runs, and says what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_game.hpp"

using testing_support::RunGame;
using testing_support::Substitute;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

struct BadLine {
    const char* name;
    const char* args;  // SCRIPT stands for a good script, DIR for the test's folder
    const char* message;
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name;
}

class BadCommandLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLineTest, IsRefusedWithStatusTwoAndNothingRuns) {
    const BadLine& c = GetParam();
    const std::string dir = TempFolder(std::string("cmdline-") + c.name);
    const std::string script = WriteFile(dir, "s.scn", "frames 1\n");
    // Under a display that leads nowhere, so that a line taken for a window game cannot hang.
    auto r = RunGame("/usr/bin/env", "DISPLAY=:none timeout 60 '" + std::string(MERGELINGS_BINARY) + "' " +
                                         Substitute(Substitute(c.args, "SCRIPT", script), "DIR", dir));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/save")) << "nothing was started";
    EXPECT_FALSE(std::filesystem::exists(dir + "/r.scn")) << "nothing was recorded";
    EXPECT_FALSE(std::filesystem::exists(dir + "/--headless"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    ::testing::Values(
        BadLine{"ScriptWithoutHeadless", "--script SCRIPT --save-dir DIR/save", "--script plays a scenario"},
        BadLine{"DumpWithoutHeadless", "--dump DIR/d.json --save-dir DIR/save", "--dump plays a scenario"},
        BadLine{"FreshWithoutHeadless", "--fresh --save-dir DIR/save", "--fresh plays a scenario"},
        // `--dump` must not swallow the flag after it.
        BadLine{"OptionAsValue", "--script SCRIPT --save-dir DIR/save --dump --headless",
                "--dump needs a file, not the option '--headless'"},
        BadLine{"OptionAsSaveDir", "--headless --script SCRIPT --save-dir --fresh",
                "--save-dir needs a folder"},
        // Two save folders (or two of any value) are a slip, not a choice of the last.
        BadLine{"SaveDirTwice", "--headless --script SCRIPT --save-dir DIR/other --save-dir DIR/save",
                "--save-dir is given 2 times"},
        BadLine{"SeedTwice", "--headless --script SCRIPT --save-dir DIR/save --seed 1 --seed 2",
                "--seed is given 2 times"},
        BadLine{"MissingValue", "--headless --save-dir DIR/save --script", "--script needs a file"},
        BadLine{"UnknownOption", "--fly", "unknown option '--fly'"},
        BadLine{"NegativeSeed", "--headless --script SCRIPT --save-dir DIR/save --seed -4", "--seed takes"},
        BadLine{"HeadlessWithoutScript", "--headless --save-dir DIR/save", "--headless needs --script"},
        BadLine{"ToolWithOthers", "--check-data --headless --script SCRIPT",
                "--check-data takes no other options"},
        BadLine{"TwoTools", "--check-data --export-sprites DIR/png", "two runs"},
        // Help is given only for a line that can be followed; a mistyped one is refused as any other.
        BadLine{"HelpWithUnknown", "--help --fly", "unknown option '--fly'"},
        BadLine{"IconsWithOthers", "--export-icons DIR/icons --seed 3",
                "--export-icons takes no other options"},
        BadLine{"IconsWithoutFolder", "--export-icons", "--export-icons needs a folder"},
        // The window tests' tour and the start-up benchmark's timer are programs of their own.
        BadLine{"WindowTestShot", "--window-test-shot DIR/home.bmp --save-dir DIR/save",
                "unknown option '--window-test-shot'"},
        BadLine{"WindowFirstFrame", "--window-first-frame --save-dir DIR/save",
                "unknown option '--window-first-frame'"},
        BadLine{"WindowTestHeadless", "--headless --script SCRIPT --save-dir DIR/save --window-first-frame",
                "unknown option '--window-first-frame'"},
        BadLine{"RendererHeadless", "--headless --script SCRIPT --save-dir DIR/save --renderer software",
                "a --headless run has none"},
        BadLine{"RendererWithoutName", "--save-dir DIR/save --renderer --dev",
                "--renderer needs a renderer's name"},
        // A recording is of a window game; its --fresh, as a scenario's, empties only a folder named.
        BadLine{"RecordWithoutFile", "--save-dir DIR/save --record", "--record needs a file"},
        BadLine{"RecordFreshWithoutSaveDir", "--record DIR/r.scn --fresh", "--fresh needs --save-dir DIR"},
        BadLine{"RecordHeadless", "--headless --script SCRIPT --save-dir DIR/save --record DIR/r.scn",
                "--record writes a window session down: a --headless run plays one"},
        BadLine{"RecordWithScript", "--record DIR/r.scn --save-dir DIR/save --script SCRIPT",
                "--script plays a scenario: it needs --headless"},
        BadLine{"RecordWithTool", "--check-data --record DIR/r.scn", "--check-data takes no other options"},
        BadLine{"RecordWithTestShot",
                "--record DIR/r.scn --save-dir DIR/save --window-test-shot DIR/shot.png",
                "unknown option '--window-test-shot'"},
        BadLine{"RecordWithFirstFrame", "--record DIR/r.scn --save-dir DIR/save --window-first-frame",
                "unknown option '--window-first-frame'"}),
    [](const auto& info) { return std::string(info.param.name); });

// --help and --version answer and end, with nothing started, whatever else the line holds.
TEST(CommandLineTest, HelpAndVersionAnswerAndEnd) {
    const std::string dir = TempFolder("cmdline-help");
    struct Case {
        const char* args;
        std::vector<std::string> says;
    };
    for (const Case& c : {Case{"--version", {"mergelings " MERGELINGS_VERSION "\n"}},
                          Case{"-h", {"usage:", "--save-dir", "--check-data", "--export-icons", "--version"}},
                          Case{"--save-dir DIR/save --help", {"usage:", "XDG_DATA_HOME"}}}) {
        auto r = RunGame("/usr/bin/env", "DISPLAY=:none timeout 60 '" + std::string(MERGELINGS_BINARY) +
                                             "' " + Substitute(c.args, "DIR", dir));
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        for (const std::string& word : c.says)
            EXPECT_NE(r.out.find(word), std::string::npos) << c.args << ": " << r.out;
        // The window tests' options are not the player's.
        EXPECT_EQ(r.out.find("window-test-shot"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("window-first-frame"), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir + "/save")) << c.args;
    }
}

// The window tests' tour, a program of its own, refuses a line it cannot follow as the game does.
TEST(CommandLineTest, TheWindowTourRefusesABadLine) {
    for (const char* args : {"", "DIR/home.bmp --seed x", "DIR/home.bmp --headless"}) {
        const std::string dir = TempFolder("cmdline-tour");
        auto r = RunGame("/usr/bin/env", "DISPLAY=:none timeout 60 '" + std::string(MERGELINGS_WINDOW_TOUR) +
                                             "' " + Substitute(args, "DIR", dir));
        EXPECT_EQ(r.status, 2) << args << ": " << r.err;
        EXPECT_NE(r.err.find("mergelings-window-tour: "), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/home.bmp")) << args;
    }
}

// Without a display the window game says so and ends at once, whatever SDL would fall back to; a
// recorded one is taken as a window game like any other, with --fresh for its named folder.
// (The system's bus library keeps an allocation that the leak checker would take for ours.)
TEST(CommandLineTest, AWindowGameWithoutADisplaySaysSoAndEnds) {
    for (const char* line : {"", "--record DIR/r.scn", "--record DIR/r.scn --fresh --seed 5"}) {
        for (const char* display : {"-u DISPLAY", "DISPLAY=:97"}) {
            const std::string dir = TempFolder("cmdline-no-display");
            auto r = RunGame("/usr/bin/env",
                             "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY " + std::string(display) +
                                 " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
                                 " timeout 60 '" +
                                 std::string(MERGELINGS_BINARY) + "' --save-dir '" + dir + "/save' " +
                                 Substitute(line, "DIR", dir));
            EXPECT_EQ(r.status, 1) << line << ", " << display << ": " << r.err;
            EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;
            // A game that never opened leaves no recording and no copy of its save behind: the next
            // --record of that file must not be refused for a copy of a session never played.
            EXPECT_FALSE(std::filesystem::exists(dir + "/r.scn")) << line;
            EXPECT_FALSE(std::filesystem::exists(dir + "/r.scn.save")) << line;
        }
    }
}

}  // namespace
