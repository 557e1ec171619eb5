// The trusted clock keeps its records in a file beside the save, and the save keeps the latest
// time as well: a player who deletes that file and winds the device clock back and forward again
// between starts gains neither offline earnings nor a reopened cool-down.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/run_game.hpp"

namespace {

using testing_support::RunScript;
using testing_support::TempFolder;

std::string StartAt(std::int64_t unixMillis) {
    return "device-clock " + std::to_string(unixMillis) + " 0\n";
}

TEST(ClockRecordsTest, DeletingTheClockFileAndWindingTheClockResetsNothing) {
    const std::string dir = TempFolder("clock-records");
    const std::filesystem::path file = dir + "/save/trusted_clock.json";
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() *
        1000;
    constexpr std::int64_t kDay = 86'400'000;

    // Two monsters fly, and the game closes.
    auto r = RunScript(MERGELINGS_BINARY, dir,
                       StartAt(now) +
                           "click buy\nclick buy\ndrag-place 0 battle\ndrag-place 1 battle\n"
                           "expect earning_per_sec.groups.0 == 6\nquit\n",
                       "--fresh");
    ASSERT_EQ(r.status, 0) << r.err;

    // The file deleted, the device a day behind: nothing is offered, nothing goes back.
    std::filesystem::remove(file);
    r = RunScript(MERGELINGS_BINARY, dir, StartAt(now - kDay) + "wait 1.1\nexpect offline == null\nquit\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    // Deleted again, and the device put right (half a minute after the first start): the day it
    // was behind is no time away.
    std::filesystem::remove(file);
    r = RunScript(MERGELINGS_BINARY, dir,
                  StartAt(now + 30'000) +
                      "wait 1.1\nexpect offline == null\n"
                      "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;

    // An hour later, by the device alone, is time away as always.
    r = RunScript(MERGELINGS_BINARY, dir,
                  StartAt(now + 30'000 + 3'600'000) + "wait 1.1\nexpect panels contains offline\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
