// The window remembers itself between runs of the real game: its size, its place on the desktop and
// full screen, kept in the preference store, with a desktop's window manager framing it on a
// virtual display (tests/app/window_moves.sh moves it as a player would); and a remembered size
// that no longer fits the display gives way to the default.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_game.hpp"
#include "tests/support/window_run.hpp"

namespace {

struct Seen {
    std::string when;
    int x = 0, y = 0, w = 0, h = 0;
    std::string mode;  // "windowed" or "fullscreen"
    bool SamePlace(const Seen& o) const {
        return x == o.x && y == o.y && w == o.w && h == o.h && mode == o.mode;
    }
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.when << ": " << s.w << "x" << s.h << " at " << s.x << "," << s.y << " " << s.mode;
}

struct WindowRun {
    int status = -1;  // the game's own exit status
    std::vector<Seen> seen;
    testing_support::GameRun run;
};

// Starts the game on a display of `screen` ("1600x900"), does `steps` to its window (see
// window_moves.sh) and ends it.
WindowRun PlayWindow(const std::string& screen, const std::string& save, const std::string& steps) {
    WindowRun w;
    w.run = testing_support::RunOnDisplay("bash '" + std::string(MERGELINGS_SOURCE_DIR) +
                                              "/tests/app/window_moves.sh' '" + MERGELINGS_BINARY + "' '" +
                                              save + "' " + steps,
                                          screen);
    std::istringstream lines(w.run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "status") words >> w.status;
        Seen s;
        if (kind == "window" && words >> s.when >> s.x >> s.y >> s.w >> s.h >> s.mode) w.seen.push_back(s);
    }
    return w;
}

class WindowRememberedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing_support::VirtualDisplayMissing(), "");
        for (const char* tool : {"/usr/bin/openbox", "/usr/bin/xdotool", "/usr/bin/xprop"})
            ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is needed (scripts/install-deps)";
    }

    // One run, which must end as a quit does, saved, with nothing logged as an error.
    WindowRun Play(const std::string& screen, const std::string& steps, size_t sightings) {
        WindowRun w = PlayWindow(screen, save_, steps);
        EXPECT_EQ(w.status, 0) << w.run.out << w.run.err;
        EXPECT_EQ(w.run.out.find("[error]") + w.run.err.find("[error]"), 2 * std::string::npos)
            << w.run.out << w.run.err;
        EXPECT_EQ(w.seen.size(), sightings) << w.run.out << w.run.err;
        w.seen.resize(sightings);
        return w;
    }

    const std::string save_ = testing_support::TempFolder(
        std::string("window-remembered-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(WindowRememberedTest, SizePlaceAndFullScreenAreThereAgainAtTheNextStart) {
    const WindowRun first = Play("1600x900", "size 900 540 move 130 80", 3);
    const Seen left = first.seen[2];
    EXPECT_EQ(left.w, 900);
    EXPECT_EQ(left.h, 540);
    EXPECT_EQ(left.mode, "windowed");

    // It opens where it was left (and not a title bar lower), and goes full screen.
    const WindowRun second = Play("1600x900", "key F11", 2);
    EXPECT_TRUE(second.seen[0].SamePlace(left)) << second.seen[0] << " instead of " << left;
    EXPECT_EQ(second.seen[1].mode, "fullscreen") << second.seen[1];

    // Full screen is kept, and leaving it brings back the size and place it had before.
    const WindowRun third = Play("1600x900", "key F11", 2);
    EXPECT_EQ(third.seen[0].mode, "fullscreen") << third.seen[0];
    EXPECT_EQ(third.seen[0].w, 1600) << third.seen[0];
    EXPECT_TRUE(third.seen[1].SamePlace(left)) << third.seen[1] << " instead of " << left;

    const WindowRun fourth = Play("1600x900", "", 1);
    EXPECT_TRUE(fourth.seen[0].SamePlace(left)) << fourth.seen[0] << " instead of " << left;
}

TEST_F(WindowRememberedTest, ASizeTooLargeForTheDisplayNowGivesWayToTheDefault) {
    const WindowRun large = Play("1920x1080", "size 1700 950", 2);
    EXPECT_EQ(large.seen[1].w, 1700) << large.seen[1];

    const WindowRun smaller = Play("1440x810", "", 1);
    const Seen& s = smaller.seen[0];
    EXPECT_EQ(s.w, 1280) << s;
    EXPECT_EQ(s.h, 720) << s;
    EXPECT_EQ(s.mode, "windowed");
    EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x + s.w <= 1440 && s.y + s.h <= 810) << s << " leaves the display";
}

}  // namespace
