// A busy save never freezes a frame: the real home scene at its busiest (bench/full_board.hpp, each
// commit waiting for the disk as the window game's do) plays at the window's pace, one frame every
// 1/60 s of the wall clock, while another process holds the save file's write lock for 8 s. Goal:
// no frame waits more than 50 ms on the store (the longest commit, as the store measures it); the
// longest frame is shown beside it, and how many saves were put off (none would mean the other
// process never held the file, and the run says so). Another process's lock is what is measured
// against: it talks to SQLite directly on purpose.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/full_board.hpp"
#include "bench/goal.hpp"
#include "engine/storage/prefs_store_sqlite.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kHoldSeconds = 8;
constexpr double kPlaySeconds = kHoldSeconds + 2;  // and the saves that follow

// Another process that holds `file`'s write lock for kHoldSeconds; it says on `ready` once it has it.
pid_t HoldTheLock(const fs::path& file, int ready) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    sqlite3* db = nullptr;
    char ok = 0;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        ok = 1;
    (void)!::write(ready, &ok, 1);
    std::this_thread::sleep_for(std::chrono::duration<double>(kHoldSeconds));
    sqlite3_close(db);
    ::_exit(ok ? 0 : 1);
}

}  // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("mergelings-bench-busy-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    double longestFrame = 0, longestCommit = 0;
    long putOff = 0;
    {
        engine::SteppedDeviceClock clock;
        bench::FullBoard board(folder, std::make_unique<engine::HeadlessRenderer>(), &clock);
        auto* store = dynamic_cast<engine::SqlitePreferenceStore*>(&board.session().prefs());
        if (!store) return 1;
        store->File()->SetSurvivesSystemCrash(true);  // as the window game's commits
        int pipe[2];
        if (::pipe(pipe) != 0) return 1;
        const pid_t holder = HoldTheLock(store->File()->Path(), pipe[1]);
        char ok = 0;
        if (::read(pipe[0], &ok, 1) != 1 || !ok) {
            std::fprintf(stderr, "the other process could not take the lock\n");
            return 1;
        }
        const auto start = Clock::now();
        auto next = start;
        while (Clock::now() - start < std::chrono::duration<double>(kPlaySeconds)) {
            const auto before = Clock::now();
            board.Frame();
            longestFrame = std::max(longestFrame,
                                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            next += std::chrono::microseconds(16'667);
            std::this_thread::sleep_until(next);
        }
        ::waitpid(holder, nullptr, 0);
        longestCommit = std::chrono::duration<double, std::milli>(store->File()->LongestCommit()).count();
        putOff = store->File()->BusyCommits();
    }
    fs::remove_all(folder);
    std::printf("longest frame %.1f ms, longest commit %.1f ms, %ld saves put off while the file was held\n",
                longestFrame, longestCommit, putOff);
    if (putOff == 0) {
        std::printf("goal busy_save.did-not-hold - - - MISSED\n");
        return 1;
    }
    bench::PrintGoal("busy_save.longest_store_wait_ms", longestCommit, "<=", 50);
    return 0;
}
