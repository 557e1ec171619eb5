// A polite request to stop (SIGTERM when a desktop logs out, SIGHUP when a terminal closes, SIGINT
// for Ctrl+C) ends the game as a quit does: saved and stamped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/stop_signals.hpp"
#include "tests/support/held_game.hpp"
#include "tests/support/raw_sqlite.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/window_run.hpp"

using testing_support::HeldGame;
using testing_support::RawSqlText;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

namespace fs = std::filesystem;

struct Stop {
    const char* name;
    int signal;
};

void PrintTo(const Stop& c, std::ostream* os) {
    *os << c.name;
}

// The game is started as from a terminal, where the signal is heard: a test program started in
// the background by a shell (`&`) has SIGINT ignored, which its games would keep (and must).
class StopSignalTest : public ::testing::TestWithParam<Stop> {
  protected:
    void SetUp() override {
        struct sigaction heard {};
        heard.sa_handler = SIG_DFL;
        sigemptyset(&heard.sa_mask);
        sigaction(GetParam().signal, &heard, &before_);
    }
    void TearDown() override { sigaction(GetParam().signal, &before_, nullptr); }

  private:
    struct sigaction before_ {};
};

// The signal comes once the game has reported its state after a purchase and gone on towards a
// long wait; the run then ends as a quit ends it, at its next step.
TEST_P(StopSignalTest, EndsAHeadlessRunAsAQuitDoes) {
    const std::string dir = TempFolder(std::string("stop-") + GetParam().name);
    const std::string script = WriteFile(dir, "slow.scn",
                                         "frames 1\nclick buy\ndump " + HeldGame::Point(dir, 1) + "\ndump " +
                                             HeldGame::Point(dir, 2) + "\nwait 100000\n");
    HeldGame game(MERGELINGS_BINARY, dir, {"--headless", "--script", script, "--save-dir", dir + "/save"});
    const std::string held = game.Reach();
    ASSERT_NE(held, "") << game.Output();
    EXPECT_NE(held.find("\"monster\""), std::string::npos) << "bought before the signal: " << held;
    // The second point lets the game go on to its long wait; the signal comes after it.
    ASSERT_NE(game.Reach(), "") << game.Output();
    ASSERT_EQ(kill(game.pid(), GetParam().signal), 0);
    EXPECT_EQ(game.Wait(), app::StoppedStatus(GetParam().signal)) << game.Output();
    // The quit's own stamp is there: the time of leaving, for the offline earnings.
    const auto stamp =
        RawSqlText(dir + "/save/mergelings.db", "SELECT value FROM prefs WHERE key = 'offline_earning_time'");
    EXPECT_TRUE(stamp.has_value());
}

// The window game, on a display of its own, ends with status 0.
TEST_P(StopSignalTest, EndsAWindowGameWithStatusZero) {
    ASSERT_EQ(testing_support::VirtualDisplayMissing(), "");
    const std::string dir = TempFolder(std::string("stop-window-") + GetParam().name);
    // The game runs in the foreground (exec), where SIGINT is not ignored; a helper in the
    // background sends the signal as soon as the game has made its save, wherever it is then in
    // its start (its handlers stand before that): from then on a signal ends it as a quit does.
    const auto run = testing_support::RunOnDisplay(
        "timeout 120 sh -c 'cd \"" + dir +
        "\"; (for i in $(seq 300); do [ -e save/mergelings.db ] && break; sleep 0.1; done; kill -" +
        std::to_string(GetParam().signal) + " $(cat pid)) & echo $$ >pid; exec \"" +
        std::string(MERGELINGS_BINARY) + "\" --save-dir save >out 2>&1'");
    EXPECT_EQ(run.status, 0) << testing_support::ReadText(dir + "/out") << run.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(Stop{"Term", SIGTERM}, Stop{"Hangup", SIGHUP},
                                           Stop{"Interrupt", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
