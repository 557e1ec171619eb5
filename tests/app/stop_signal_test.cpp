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
#include "tests/support/raw_sqlite.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/window_run.hpp"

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

// Starts the game with `args`, its output into files in `dir`; returns its process id.
pid_t StartGame(const std::string& dir, const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open((dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        unsetenv("DISPLAY");
        std::vector<char*> argv{const_cast<char*>(MERGELINGS_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(MERGELINGS_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

class StopSignalTest : public ::testing::TestWithParam<Stop> {};

TEST_P(StopSignalTest, EndsAHeadlessRunAsAQuitDoes) {
    const std::string dir = TempFolder(std::string("stop-") + GetParam().name);
    const std::string script = WriteFile(dir, "slow.scn", "frames 1\nclick buy\nwait 100000\n");
    const pid_t pid = StartGame(dir, {"--headless", "--script", script, "--save-dir", dir + "/save"});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 500 && !fs::exists(dir + "/save/mergelings.db-wal"); ++i) usleep(20000);
    usleep(500000);  // well into the wait
    ASSERT_EQ(kill(pid, GetParam().signal), 0);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 3000 && ended == 0; ++i) {
        ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0) usleep(10000);
    }
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the game did not stop within 30 seconds";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), app::StoppedStatus(GetParam().signal));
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
    // background sends the signal once the game is up.
    const auto run = testing_support::RunOnDisplay(
        "timeout 120 sh -c 'cd \"" + dir +
        "\"; (for i in $(seq 300); do [ -e save/mergelings.db ] && break; sleep 0.1; done; sleep 2; kill -" +
        std::to_string(GetParam().signal) + " $(cat pid)) & echo $$ >pid; exec \"" +
        std::string(MERGELINGS_BINARY) + "\" --save-dir save >out 2>&1'");
    EXPECT_EQ(run.status, 0) << testing_support::ReadText(dir + "/out") << run.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(Stop{"Term", SIGTERM}, Stop{"Hangup", SIGHUP},
                                           Stop{"Interrupt", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
