/*
 * Kills a saving process at random moments and checks that no completed save is lost or half
 * applied. Each round forks a child that saves rising numbers and reports them through a pipe,
 * kills it within about 40 ms, then reopens the file in the parent and compares it with the
 * highest report. The file is kept between rounds, so each child goes on from what the last one
 * left.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/prefs_store_sqlite.hpp"
#include "engine/storage/sqlite_save_file.hpp"
#include "engine/storage/stored_cell.hpp"
#include "tests/support/temp_dir.hpp"

using testing_support::TempDir;

namespace {

constexpr int kKeys = 8;
constexpr int kKills = 40;
const std::vector<std::string> kTables{"prefs", "other"};

// Built by append: "k" + to_string(i) trips a false -Wrestrict of GCC 12 at -O2.
std::string Key(int i) {
    return std::string("k").append(std::to_string(i));
}

// The child: count up from what is stored, writing every key of both tables (and a text long
// enough to span pages) before each Save(), and report each completed Save() through the pipe.
[[noreturn]] void WriteAndSaveForever(const std::filesystem::path& file, int reportFd) {
    // Opened after the fork, because an SQLite connection must not be carried across one.
    auto save = engine::SqliteSaveFile::Open(file, kTables);
    if (!save) _exit(2);
    engine::SqlitePreferenceStore store(save);
    auto& other = save->GetTable("other");
    // Starting one above the stored value keeps n rising across rounds, so an old confirmation
    // stays a valid lower bound.
    for (int n = store.GetInt(Key(0), 0) + 1;; ++n) {
        for (int i = 0; i < kKeys; ++i) store.SetInt(Key(i), n);
        other.Put("n", std::int64_t{n});
        // Length, letter and ending all follow from n, so a mixed-up text shows: n = 27 gives 6027
        // times 'b' and then "27", 6029 characters in all.
        std::string board(6000 + n % 5000, static_cast<char>('a' + n % 26));
        board.append(std::to_string(n));
        store.SetString("board", board);
        if (!store.Save()) _exit(3);
        // Sent only after Save() succeeded, so a report never runs ahead of the file.
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

// Confirmations the child sent before it died; returns the highest.
int DrainReports(int fd, int highest) {
    // Reading stops at an empty non-blocking pipe as well as at its end, and `highest` comes back
    // unchanged if nothing was waiting.
    int n = 0;
    while (read(fd, &n, sizeof n) == sizeof n) highest = std::max(highest, n);
    return highest;
}

TEST(PreferenceStoreKill, AfterEverySigkillEachKeyHoldsTheLastCompletedSaveOrLater) {
    TempDir dir;
    const auto file = dir / "mergelings.db";
    const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMicros(0, 40'000);
    SCOPED_TRACE("random seed " + std::to_string(seed));

    int confirmed = 0;  // highest value whose Save() the child saw complete
    int killedMidRun = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteAndSaveForever(file, fds[1]);
        }
        close(fds[1]);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros(rng));
        // Draining while waiting keeps the pipe from filling up, which would block the child in
        // write() instead of letting it save.
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fds[0], POLLIN, 0};
            poll(&p, 1, 1);
            confirmed = DrainReports(fds[0], confirmed);
        }
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that gave up with _exit() was not ended by the signal; its code tells which step
        // failed: 2 open, 3 save, 4 report.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        // Reports sent after the last drain are still in the pipe although their writer is dead.
        confirmed = DrainReports(fds[0], confirmed);
        close(fds[0]);
        killedMidRun += confirmed > 0 ? 1 : 0;

        auto save = engine::SqliteSaveFile::Open(file, kTables);
        ASSERT_TRUE(save) << "round " << round;
        engine::SqlitePreferenceStore store(save);
        const int stored = store.GetInt(Key(0), 0);
        // Not equality: the kill may land after a commit but before its report.
        EXPECT_GE(stored, confirmed) << "round " << round;
        for (int i = 1; i < kKeys; ++i) EXPECT_EQ(store.GetInt(Key(i), 0), stored) << "round " << round;
        EXPECT_EQ(engine::CellAsInt(save->GetTable("other").Find("n"), 0), stored);
        if (stored > 0) {
            const std::string board = store.GetString("board");
            EXPECT_TRUE(board.ends_with(std::to_string(stored))) << "round " << round;
            EXPECT_EQ(board.size(), 6000 + stored % 5000 + std::to_string(stored).size());
        }
        // A save that was stored but never reported counts from here on too, since it must not be
        // lost in a later round.
        confirmed = std::max(confirmed, stored);
    }
    EXPECT_GT(killedMidRun, kKills / 2) << "most kills should land while saves are going on";
}

}  // namespace
