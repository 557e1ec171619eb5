/*
 * Runs the game binary headless on short scripts and checks what comes back: exit status, standard
 * output, the complaint on standard error and the save folder left behind. Refused scripts and the
 * `empty` test are tables of rows, each pairing a script with a piece of the expected complaint,
 * and one parameterised body plays a whole table. Scripts that should play are checked through
 * their own `expect` lines or through the JSON they dump. The word splitter is the exception,
 * called directly in the test's process. Expected statuses are 0 for a script that passed, 1 for a
 * failed expectation, 2 for a refused script or command line, 3 for a save folder another copy
 * holds and 4 for a damaged save.
 */
#include "app/scenario_runner.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "tests/support/held_game.hpp"
#include "tests/support/run_game.hpp"

using testing_support::HeldGame;
using testing_support::RunGame;
using testing_support::RunScript;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// One row of the refusal tables. The struct owns none of its strings, so each pointer must stay
// valid until the tests have run: literals do, and built text needs static storage.
struct BadScript {
    // Becomes part of both the test's name and the temporary folder's name. GoogleTest wants it
    // unique within its suite and made of letters, digits and underscores; a name shared by two
    // suites would also share a folder name.
    const char* name;
    // The whole script, line breaks included. Complaints count lines from 1, and blank and comment
    // lines count too.
    const char* text;
    const char* message;    // what the complaint must say
    // Left out by rows that need no further option, which then pass an empty string.
    const char* args = "";  // more of the command line
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing row would be shown as the raw bytes of the struct, which are just pointers.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.name;
}

// Carries no state of its own. Suites instantiated on it below share the one test body, so a new
// row needs no new test code.
class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

// A wrong script stops before the game starts: status 2, the line and the command named, no save.
TEST_P(BadScriptTest, StopsWithStatusTwoNamingTheLine) {
    const BadScript& c = GetParam();
    std::string dir = TempFolder(std::string("bad-") + c.name);
    // The row's extra options go to the command line beside the script, which lets a row set the
    // two against each other: `seed 7` in the script with `--seed 8` outside it.
    auto r = RunScript(MERGELINGS_BINARY, dir, c.text, c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    // A substring search, so a row may give just the part of the complaint it cares about, with or
    // without the line number.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // The database must not even be created, so a mistyped script leaves no half-started save
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/save/mergelings.db"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptTest,
    ::testing::Values(BadScript{"unknown", "wait 1\n# fine\njump 3\n", "line 3: unknown command 'jump'"},
                      BadScript{"not_a_number", "wait soon\n", "line 1 (wait): 'soon' is not a number"},
                      BadScript{"too_many", "\n\nframes 1 2\n", "line 3 (frames): expected `frames N`"},
                      BadScript{"negative", "dump\nwait -1\n", "line 2 (wait)"},
                      BadScript{"bad_key", "key enter\n", "unknown key 'enter'"},
                      BadScript{"bad_clock", "clock 5\n", "expected +SECONDS or -SECONDS"},
                      BadScript{"bad_expect", "expect time is 1\n", "unknown comparison 'is'"},
                      BadScript{"bad_empty", "expect board.0 full\n",
                                "line 1 (expect): expected `empty` or OP VALUE after 'board.0'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every number within its command's range, and the text UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BadScriptTest,
    ::testing::Values(BadScript{"ClockOverflow", "clock +1e20\n", "line 1 (clock): '1e20' is out of range"},
                      BadScript{"WaitOfNoFrames", "wait 1\nwait 1e300\n",
                                "line 2 (wait): '1e300' is out of range"},
                      BadScript{"WaitPastTheFrameCount", "wait 2e17\n",
                                "'2e17' is out of range: seconds runs from 0 to 1000000"},
                      BadScript{"FractionOfAFrame", "frames 1.5\n", "'1.5' is not a whole number"},
                      BadScript{"FractionalLength", "expect board length 4.9\n",
                                "line 1 (expect): '4.9' is not a whole number"},
                      BadScript{"HugeLength", "expect board length 1e300\n", "'1e300' is out of range"},
                      BadScript{"LengthOfText", "expect board length \"4\"\n", "is not a number"},
                      BadScript{"FarPress", "press 1e300 0\n", "'1e300' is out of range: a coordinate"},
                      BadScript{"ClockShiftsAddUp", "clock +3000000000\nrestart\nclock +3000000000\n",
                                "line 3 (clock): the clock would stand more than"}),
    [](const auto& info) { return std::string(info.param.name); });

// Byte positions count from 1 within the line and point at the first byte of the bad sequence. In
// `expect scene == "Ho` the opening quote is byte 17, H is 18 and o is 19, so the 0xFF after them
// is byte 20. Several rows put the bad bytes behind a `#`, so comments have to be UTF-8 as well.
// The last row is valid UTF-8 and therefore gets as far as the unknown command complaint.
INSTANTIATE_TEST_SUITE_P(
    Text, BadScriptTest,
    ::testing::Values(BadScript{"BadByteInAQuote", "wait 1\nexpect scene == \"Ho\xffme\"\n",
                                "line 2: byte 20 is not UTF-8"},
                      BadScript{"Overlong", "dump /tmp/\xC0\xAF\n", "line 1: byte 11 is not UTF-8"},
                      BadScript{"Surrogate", "# \xED\xA0\x80\n", "line 1: byte 3 is not UTF-8"},
                      BadScript{"CutShort", "wait 1\n# \xE2\x82", "line 2: byte 3 is not UTF-8"},
                      BadScript{"PastTheLastCodePoint", "# \xF4\x90\x80\x80\n",
                                "line 1: byte 3 is not UTF-8"},
                      // Control bytes in a quoted word are escaped in the complaint, which stays one
                      // line and cannot steer the terminal.
                      BadScript{"ControlBytesInAWord", "\"odd\rname\x01\"\n",
                                "line 1: unknown command 'odd\\rname\\x01'\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The run's settings come first, each once, each with a value the run can start from, and the
// script's seed is the command line's if both give one.
INSTANTIATE_TEST_SUITE_P(
    Header, BadScriptTest,
    ::testing::Values(
        BadScript{"SeedTwice", "seed 3\n# the same again\nseed 3\n",
                  "line 3 (seed): the run is set up so once"},
        BadScript{"StartTwice", "start title\nseed 3\nstart home\n",
                  "line 3 (start): the run is set up so once"},
        BadScript{"SeedAfterPlay", "seed 3\nframes 1\nseed 4\n",
                  "line 3 (seed): `seed` sets up the run: it goes before every command that plays"},
        BadScript{"DeviceClockAfterADump", "dump\ndevice-clock 0 0\n",
                  "line 2 (device-clock): `device-clock` sets up the run: it goes before"},
        BadScript{"StartAfterPlay", "frames 1\nstart title\n", "line 2 (start): `start` sets up the run"},
        BadScript{"SeedOfNothing", "seed 0\n",
                  "line 1 (seed): '0' is out of range: a seed runs from 1 to 4294967295"},
        BadScript{"SeedPast32Bits", "seed 4294967296\n", "'4294967296' is out of range: a seed"},
        BadScript{"FractionalSeed", "seed 2.5\n", "line 1 (seed): '2.5' is not a whole number (a seed)"},
        BadScript{"SeedOfText", "seed seven\n", "line 1 (seed): 'seven' is not a number"},
        BadScript{"SeedAgainstTheCommandLine", "seed 7\nframes 1\n",
                  "line 1 (seed): the script plays with seed 7, and --seed 8 says otherwise", "--seed 8"},
        BadScript{"ClockBefore1970", "device-clock -1 0\n",
                  "line 1 (device-clock): '-1' is out of range: milliseconds since 1970 runs from 0 to "
                  "253402300799000"},
        BadScript{"ClockPast9999", "device-clock 253402300800000 0\n", "'253402300800000' is out of range"},
        BadScript{"ClockOfAFractionOfAMillisecond", "device-clock 1767225600000.5 0\n",
                  "is not a whole number"},
        BadScript{"ZoneTooFarEast", "device-clock 1767225600000 86401\n",
                  "'86401' is out of range: a zone's offset from UTC in seconds runs from -86400 to 86400"},
        BadScript{"ClockWithoutZone", "device-clock 1767225600000\n",
                  "line 1 (device-clock): expected `device-clock MILLIS ZONE_OFFSET`"},
        BadScript{"UnknownStart", "start menu\n", "line 1 (start): expected `title` or `home`, got 'menu'"}),
    [](const auto& info) { return std::string(info.param.name); });

// One pair more than a `moves` line takes.
const char* TooManyMoves() {
    // Static because the row keeps just the pointer: a local string would be gone before the test
    // reads it. It is built on the first call, so it is ready however early the table's values are
    // made.
    static const std::string text = [] {
        std::string t = "moves";
        // 601 pairs make 1202 numbers, an even count, so the line is refused for its length and
        // not for an odd number of coordinates.
        for (int i = 0; i < 601; ++i) t += " 1 2";
        return t + "\n";
    }();
    // The string is const and is not touched after it is built, so the pointer stays good for the
    // rest of the run.
    return text.c_str();
}

// A player's input as a recording writes it: canvas positions, key names `key` knows, notches and
// pairs within their ranges.
INSTANTIATE_TEST_SUITE_P(
    Input, BadScriptTest,
    ::testing::Values(
        BadScript{"PressWithoutY", "input down 10\n", "line 1 (input): expected `input down X Y`"},
        BadScript{"ReleaseWithThreeNumbers", "input up 1 2 3\n", "line 1 (input): expected `input up X Y`"},
        BadScript{"MoveOffTheCanvas", "input move 5 10001\n",
                  "'10001' is out of range: a coordinate on the canvas runs from -10000 to 10000"},
        BadScript{"UnknownKey", "input key enter\n", "line 1 (input): unknown key 'enter'"},
        BadScript{"KeyWithoutName", "input key\n", "line 1 (input): expected `input down|move|up X Y"},
        BadScript{"TextOfTwoWords", "input text five more\n", "line 1 (input): expected `input text TEXT`"},
        BadScript{"WheelWithoutNotches", "input wheel 5 5\n",
                  "line 1 (input): expected `input wheel X Y NOTCHES`"},
        BadScript{"WheelTooFar", "input wheel 5 5 -1001\n",
                  "'-1001' is out of range: a count of wheel notches runs from -1000 to 1000"},
        BadScript{"UnknownInput", "input tap 5 5\n", "line 1 (input): unknown input 'tap'"},
        BadScript{"MovesOfAnOddCount", "moves 1 2 3\n", "line 1 (moves): expected pairs of X Y"},
        BadScript{"MovesOfOneNumber", "moves 1\n", "line 1 (moves): expected `moves X Y [X Y]...`"},
        BadScript{"TooManyMoves", TooManyMoves(), "line 1 (moves): expected `moves X Y [X Y]...`"},
        BadScript{"MovesOfText", "moves 1 up\n", "line 1 (moves): 'up' is not a number"},
        BadScript{"ZoneWithoutOffset", "clock zone\n", "line 1 (clock): expected `clock zone SECONDS`"},
        BadScript{"ZoneTooFarWest", "clock zone -86401\n", "'-86401' is out of range: a zone's offset"},
        BadScript{"FractionalZone", "clock zone 3600.5\n", "'3600.5' is not a whole number"},
        BadScript{"ShiftWithTwoWords", "clock +5 6\n", "line 1 (clock): expected +SECONDS or -SECONDS"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the time step as well as the dump's members: 1.5 seconds make 90 frames at 60 a second,
// and three more make 93.
TEST(ScenarioRunnerTest, DumpsTimeFrameSceneAndSounds) {
    std::string dir = TempFolder("dump");
    // A `dump` without a path prints to standard output and one with a path writes that file. The
    // second goes to a file so that standard output holds a single JSON document, which the parse
    // below needs.
    auto r = RunScript(MERGELINGS_BINARY, dir, "wait 1.5\ndump\nframes 3\ndump " + dir + "/second.json\n");
    // Must stop the test on failure: the parse below throws on empty or broken text and would hide
    // the run's own complaint.
    ASSERT_EQ(r.status, 0) << r.err;
    auto first = nlohmann::json::parse(r.out);
    EXPECT_DOUBLE_EQ(first["time"].get<double>(), 1.5);
    EXPECT_EQ(first["frame"], 90);
    EXPECT_EQ(first["scene"], "Home");
    EXPECT_TRUE(first["sounds"].is_array());
    EXPECT_TRUE(first["log_errors"].is_array());
    std::ifstream in(dir + "/second.json");
    auto second = nlohmann::json::parse(in);
    EXPECT_EQ(second["frame"], 93);
}

TEST(ScenarioRunnerTest, FailedExpectationExitsWithOne) {
    std::string dir = TempFolder("expect");
    auto r = RunScript(MERGELINGS_BINARY, dir,
                       "wait 1\nexpect frame == 60\nexpect scene == Home\nexpect scene == \"Home\"\n"
                       "expect frame != \"60\"\nexpect time > 3\n");
    EXPECT_EQ(r.status, 1);
    // The complaint repeats the expectation and gives the value found, here a time of 1.0 after
    // `wait 1`.
    EXPECT_NE(r.err.find("line 6: expectation failed: time > 3, but it is 1.0"), std::string::npos) << r.err;
}

// One row of the `empty` table. The name serves both the test and its folder, under the same
// limits as in the refusal tables.
struct EmptyCase {
    const char* name;
    const char* script;
    const char* failure;  // the failed expectation, or nullptr when the script passes
};

// A fixture of its own because GoogleTest ties each one to a single parameter type.
class ExpectEmptyTest : public ::testing::TestWithParam<EmptyCase> {};

// `expect PATH empty`: a place with neither a monster nor a gift box, a list or text with nothing in it.
TEST_P(ExpectEmptyTest, HoldsOnlyWhereNothingIs) {
    const EmptyCase& c = GetParam();
    auto r = RunScript(MERGELINGS_BINARY, TempFolder(std::string("empty-") + c.name), c.script);
    // The early return is needed: a null `failure` would otherwise reach `find`, which requires a
    // real string.
    if (c.failure == nullptr) {
        EXPECT_EQ(r.status, 0) << r.err;
        return;
    }
    EXPECT_EQ(r.status, 1) << r.err;
    // Rows give just the start of the value found, so members further along in the dumped object
    // can change without breaking them.
    EXPECT_NE(r.err.find(c.failure), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpectEmptyTest,
    ::testing::Values(
        EmptyCase{"nothing_yet",
                  "frames 1\nexpect board.0 empty\nexpect board.3 empty\nexpect panels empty\n"
                  "expect toasts empty\nexpect progress.adsbuyplane empty\n",
                  nullptr},
        EmptyCase{"monster", "click buy\nexpect board.1 empty\nexpect board.0 empty\n",
                  "line 3: expectation failed: board.0 empty, but it is {\"flying\":false,\"index\":0,"},
        EmptyCase{"gift_box", "key space\nexpect board.0 empty\n",
                  "line 2: expectation failed: board.0 empty, but it is {\"box\":10,"},
        EmptyCase{"sound_played", "click buy\nexpect sounds empty\n",
                  "expectation failed: sounds empty, but it is [\"Buy\"]"},
        EmptyCase{"no_such_place", "expect board.4 empty\n",
                  "expectation failed: board.4 empty, but it is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// An `expect` may still ask about `running` after `quit`. The restarted game counts its frames
// from 0 again, so half a second later it stands at 30, not at 90.
TEST(ScenarioRunnerTest, QuitEndsTheGameAndRestartBringsItBack) {
    std::string dir = TempFolder("restart");
    auto r = RunScript(MERGELINGS_BINARY, dir,
                       "wait 1\nquit\nexpect running == false\nrestart\nexpect running == true\n"
                       "expect frame == 0\nwait 0.5\nexpect frame == 30\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

// Both lines are well formed, and the script is wrong because of their order: `wait` needs a
// running game. It ends with status 2 like a misspelt command, not with the 1 of a failed
// expectation.
TEST(ScenarioRunnerTest, CommandsAfterQuitAreAnError) {
    std::string dir = TempFolder("after-quit");
    auto r = RunScript(MERGELINGS_BINARY, dir, "quit\nwait 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2 (wait): the game is not running"), std::string::npos) << r.err;
}

// Calls the splitter itself, since a run of the game would not show where one word ends and the
// next begins.
TEST(ScenarioRunnerTest, SplitsWordsQuotesAndComments) {
    using app::SplitScriptLine;
    // A run of spaces counts as one separator, leading spaces give no empty word, and the comment
    // is dropped.
    EXPECT_EQ(SplitScriptLine("  wait   2 # two seconds"), (std::vector<std::string>{"wait", "2"}));
    // Quotes keep the spaces inside one word and are themselves removed.
    EXPECT_EQ(SplitScriptLine("expect toasts.0.text == \"Not enough coins!\""),
              (std::vector<std::string>{"expect", "toasts.0.text", "==", "Not enough coins!"}));
    // Within quotes a `#` is an ordinary character and does not start a comment.
    EXPECT_EQ(SplitScriptLine("expect a == \"#hash\""),
              (std::vector<std::string>{"expect", "a", "==", "#hash"}));
    EXPECT_TRUE(SplitScriptLine("# only a comment").empty());
    // One flag for each word. The quotes are gone from the words, so the flags are what still
    // tells a quoted "1,000" from a bare one.
    std::vector<bool> quoted;
    SplitScriptLine("expect coins == \"1,000\"", &quoted);
    EXPECT_EQ(quoted, (std::vector<bool>{false, false, false, true}));
}

// Covers the command line itself: an unknown option, a negative seed, `--headless` with no script
// and a script path that does not exist. They share status 2 with a wrong script.
TEST(CommandLineTest, RejectsUnknownOptionsAndBadSeeds) {
    EXPECT_EQ(RunGame(MERGELINGS_BINARY, "--fly").status, 2);
    EXPECT_EQ(RunGame(MERGELINGS_BINARY, "--headless --script x --seed -4").status, 2);
    EXPECT_EQ(RunGame(MERGELINGS_BINARY, "--headless").status, 2);
    EXPECT_EQ(RunGame(MERGELINGS_BINARY, "--headless --script /no/such/file").status, 2);
}

}  // namespace

namespace {

// The order matters: the first copy must be inside its script before the second starts, and must
// be let go on to its end afterwards. Its clean finish shows that the refused copy did not disturb
// it.
TEST(GameSessionTest, ASecondCopyOnTheSameSaveFolderStopsWithoutTouchingIt) {
    std::string dir = TempFolder("second-copy");
    // The first copy is held in the middle of its script, holding the folder; the second must
    // refuse at once.
    std::string held =
        WriteFile(dir, "held.scn",
                  "wait 1\ndump " + HeldGame::Point(dir, 1) + "\ndump " + HeldGame::Point(dir, 2) + "\n");
    std::string quick = WriteFile(dir, "quick.scn", "wait 1\n");
    HeldGame first(MERGELINGS_BINARY, dir, {"--headless", "--script", held, "--save-dir", dir + "/save"});
    // A fatal check, because if the first copy never got to its first point nothing would hold the
    // folder and the rest would prove nothing. An empty string means the point was not reached.
    ASSERT_NE(first.Reach(), "") << first.Output();
    // Read while the first copy is held, so a newer time after the second run would be the second
    // copy's doing.
    auto before = std::filesystem::last_write_time(dir + "/save/mergelings.db");
    auto r = RunGame(MERGELINGS_BINARY, "--headless --script '" + quick + "' --save-dir '" + dir + "/save'");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    EXPECT_EQ(std::filesystem::last_write_time(dir + "/save/mergelings.db"), before);
    // Lets the first copy run on to its second point, the last command of its script; after that
    // it can end and be waited for.
    EXPECT_NE(first.Reach(), "");
    EXPECT_EQ(first.Wait(), 0) << first.Output();
}

// Plants a file with the save's name that SQLite cannot read as a database. The run must refuse
// with status 4 rather than replace it with a new save.
TEST(GameSessionTest, ADamagedSaveFileIsLeftAsItIs) {
    std::string dir = TempFolder("damaged-save");
    // The folder has to exist before the file is planted, as no game has run here yet to make it.
    std::filesystem::create_directories(dir + "/save");
    WriteFile(dir + "/save", "mergelings.db", "this is not a database, but it is the player's");
    std::string quick = WriteFile(dir, "quick.scn", "wait 1\n");
    auto r = RunGame(MERGELINGS_BINARY, "--headless --script '" + quick + "' --save-dir '" + dir + "/save'");
    EXPECT_EQ(r.status, 4) << r.err;
    std::ifstream in(dir + "/save/mergelings.db");
    // Stream buffer iterators take the characters as they are, spaces included. The extra
    // parentheses around the first argument keep the line from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares the whole content, so bytes added, cut or rewritten would all show.
    EXPECT_EQ(text, "this is not a database, but it is the player's");
}

}  // namespace
