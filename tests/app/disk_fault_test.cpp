// The real game on a save folder that fills up, or turns read-only, in the middle of play: it plays
// on, tells the player, saves again by itself once it can, and nothing stored is damaged. And on a
// small disk its journal never fills it. The save folder is a small tmpfs of its own in a private
// mount namespace (`unshare -m`, as root); the script waits at named pipes while the test fills or
// locks the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_game.hpp"

namespace {

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::Substitute;
using testing_support::TempFolder;
using testing_support::WriteFile;

struct Fault {
    const char* name;
    const char* begin;  // shell commands that bring the fault on the folder $SAVE
    const char* end;    // and take it away
    const char* told;   // the reason the player reads; none where the game's saves go on
};

void PrintTo(const Fault& c, std::ostream* os) {
    *os << c.name;
}

std::vector<json> Dumps(const std::string& text) {
    std::vector<json> dumps;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') dumps.push_back(json::parse(line));
    return dumps;
}

// The game's command line, its save folder "$SAVE".
std::string GameCommand() {
    return "MERGELINGS_DATA='" + std::string(MERGELINGS_SOURCE_DIR) + "/tests/scenarios/data' '" +
           MERGELINGS_BINARY + "' --headless --seed 7 --save-dir \"$SAVE\"";
}

// Runs the shell commands `body` with $SAVE a tmpfs of `size` of its own (in DIR/save), GAME the
// game's command; the exit status of the whole, 77 where no folder can be mounted here.
testing_support::GameRun OnTmpfs(const std::string& dir, const std::string& size, const std::string& body) {
    const std::string shell = Substitute(Substitute(Substitute(R"(
set -u
SAVE=DIR/save
mkdir -p "$SAVE"
mount -t tmpfs -o size=SIZE,mode=755 mergelings-test "$SAVE" || exit 77
)" + body,
                                                               "SIZE", size),
                                                    "GAME", GameCommand()),
                                         "DIR", dir);
    const std::string driver = WriteFile(dir, "driver.sh", shell);
    return RunGame("/usr/bin/env", "timeout 1200 unshare -m --propagation private bash '" + driver + "'");
}

bool CannotMount(const testing_support::GameRun& r) {
    return r.status == 77 || (r.status == 1 && r.err.find("unshare") != std::string::npos);
}

class DiskFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(DiskFaultTest, TheGamePlaysOnTellsThePlayerAndSavesAgainByItself) {
    const Fault& f = GetParam();
    const std::string dir = TempFolder(std::string("disk-fault-") + f.name);
    // The pipes stop the game at their `dump` until the test has done its part. A monster in battle
    // keeps earning, so the game has something to save all along without the player.
    const std::string play = WriteFile(dir, "play.scn",
                                       Substitute(R"(click buy
click buy
drag-place 0 1
wait 0.5
click new-monster-close
drag-place 1 battle
wait 3
dump
dump DIR/reached
dump DIR/go
click buy
wait 3
expect running == true
dump
dump DIR/reached
dump DIR/go
wait 3
expect running == true
dump
click buy
wait 1
dump
quit
)",
                                                  "DIR", dir));
    const std::string again = WriteFile(dir, "again.scn", "frames 1\ndump\n");
    const std::string body = Substitute(Substitute(Substitute(Substitute(R"(
mkfifo DIR/reached DIR/go
GAME --script 'PLAY' >DIR/play.out 2>DIR/play.err &
game=$!
# A game that ended early opens no pipe: the wait for it ends with the timeout.
timeout 120 cat DIR/reached >/dev/null; BEGIN; timeout 120 cat DIR/go >/dev/null
timeout 120 cat DIR/reached >/dev/null; END; timeout 120 cat DIR/go >/dev/null
wait $game; echo "play $?" >DIR/status
GAME --script 'AGAIN' >DIR/again.out 2>DIR/again.err; echo "again $?" >>DIR/status
ls "$SAVE" >DIR/files
)",
                                                                         "BEGIN", f.begin),
                                                              "END", f.end),
                                                   "PLAY", play),
                                        "AGAIN", again);
    const auto r = OnTmpfs(dir, "1m", body);
    if (CannotMount(r)) GTEST_SKIP() << "this machine cannot mount a folder of its own: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(ReadText(dir + "/status"), "play 0\nagain 0\n")
        << ReadText(dir + "/play.err") << ReadText(dir + "/again.err");

    const std::vector<json> dumps = Dumps(ReadText(dir + "/play.out"));
    ASSERT_EQ(dumps.size(), 4u);
    if (f.told) {
        // Told once when saving stopped, with the reason in words, and once when it worked again.
        ASSERT_EQ(dumps[1]["toasts"].size(), 1u) << dumps[1]["toasts"];
        EXPECT_EQ(dumps[1]["toasts"][0]["text"], std::string("Progress cannot be saved: ") + f.told);
        EXPECT_FALSE(dumps[1]["log_errors"].empty()) << "the failure is logged";
        ASSERT_EQ(dumps[2]["toasts"].size(), 1u) << dumps[2]["toasts"];
        EXPECT_EQ(dumps[2]["toasts"][0]["text"], "Progress is saved again");
    }
    // What was played while saving failed is kept: the next run starts where the quit left off.
    const std::vector<json> back = Dumps(ReadText(dir + "/again.out"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]["board_text"], dumps[3]["board_text"]);
    EXPECT_EQ(back[0]["coin_groups"], dumps[3]["coin_groups"]);
    EXPECT_EQ(back[0]["progress"], dumps[3]["progress"]);
    EXPECT_TRUE(back[0]["log_errors"].empty()) << back[0]["log_errors"];
    EXPECT_TRUE(back[0]["dialogs"].empty()) << "no damaged save: " << back[0]["dialogs"];
    EXPECT_EQ(ReadText(dir + "/files").find("damaged"), std::string::npos) << ReadText(dir + "/files");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DiskFaultTest,
    ::testing::Values(
        // The disk fills up to its last byte, and space comes back.
        Fault{"DiskFull", "cat /dev/zero >\"$SAVE/filler\" 2>/dev/null", "rm -f \"$SAVE/filler\"",
              "the disk is full"},
        // The folder turns read-only under the running game (a read-only mount over it, as a
        // remount of a disk would be refused while the game holds its files open). The files the
        // game holds open stay writable, as they would be: it must play on and lose nothing.
        Fault{"ReadOnly", "mount --bind \"$SAVE\" \"$SAVE\" && mount -o remount,bind,ro \"$SAVE\"",
              "umount \"$SAVE\"", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct SmallDisk {
    const char* name;
    const char* size;  // of the disk the save folder is alone on
    int days;          // of play on it, and
    int seconds;       // seconds
};

void PrintTo(const SmallDisk& c, std::ostream* os) {
    *os << c.name;
}

class SmallDiskTest : public ::testing::TestWithParam<SmallDisk> {};

// The sanitizer build plays ten times slower: there three of the days show the journal folded
// often enough (it is folded every few seconds, so each day is as the first), and the release build
// plays all of them.
int PlayedDays(int days) {
#if defined(__SANITIZE_ADDRESS__)
    return std::min(days, 3);
#else
    return days;
#endif
}

// Three monsters fly laps all along, so that the game has a save to make every second; the journal
// is folded into the save file often enough that the two, with the journal's index, fit the disk
// at every moment: no save fails, and the next start finds it all.
TEST_P(SmallDiskTest, TheJournalNeverFillsIt) {
    const SmallDisk& c = GetParam();
    const std::string dir = TempFolder(std::string("small-disk-") + c.name);
    std::string script = R"(click buy
click buy
click buy
drag-place 0 battle
drag-place 1 battle
drag-place 2 battle
wait 1
dump
)";
    for (int d = 0; d < PlayedDays(c.days); ++d) script += "wait 86400\n";
    script += "wait " + std::to_string(c.seconds) + "\ndump\nquit\n";
    const std::string play = WriteFile(dir, "play.scn", script);
    const std::string again = WriteFile(dir, "again.scn", "frames 1\ndump\n");
    const auto r = OnTmpfs(dir, c.size,
                           Substitute(Substitute(R"(
GAME --script 'PLAY' >DIR/play.out 2>DIR/play.err; echo "play $?" >DIR/status
GAME --script 'AGAIN' >DIR/again.out 2>DIR/again.err; echo "again $?" >>DIR/status
)",
                                                 "PLAY", play),
                                      "AGAIN", again));
    if (CannotMount(r)) GTEST_SKIP() << "this machine cannot mount a folder of its own: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(ReadText(dir + "/status"), "play 0\nagain 0\n") << ReadText(dir + "/play.err");
    const std::vector<json> dumps = Dumps(ReadText(dir + "/play.out"));
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["board"].size(), dumps[1]["board"].size());
    EXPECT_NE(dumps[0]["coins"], dumps[1]["coins"]) << "the monsters flew and earned";
    EXPECT_TRUE(dumps[1]["toasts"].empty()) << dumps[1]["toasts"];
    EXPECT_TRUE(dumps[1]["log_errors"].empty()) << dumps[1]["log_errors"];
    const std::vector<json> back = Dumps(ReadText(dir + "/again.out"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]["coin_groups"], dumps[1]["coin_groups"]);
    EXPECT_EQ(back[0]["board_text"], dumps[1]["board_text"]);
}

INSTANTIATE_TEST_SUITE_P(Disks, SmallDiskTest,
                         ::testing::Values(SmallDisk{"TenMinutesOn200KB", "200k", 0, 600},
                                           SmallDisk{"ThirtyDaysOn1MB", "1m", 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
