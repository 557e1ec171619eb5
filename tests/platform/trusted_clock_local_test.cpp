#include "platform/trusted_clock_local.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

using platform::LocalTrustedClock;
using testing_support::TempDir;

namespace {

constexpr std::int64_t kStart = 1'767'225'600'000;  // 2026-01-01 00:00 UTC
constexpr std::int64_t kHour = 3'600'000;

class TrustedClock : public ::testing::Test {
  protected:
    TempDir dir;
    engine::ManualDeviceClock device{kStart, 7200};
};

TEST_F(TrustedClock, FollowsTheDeviceForwardAndReportsItsZone) {
    LocalTrustedClock clock(device, dir.Path());
    EXPECT_EQ(clock.NowUnixMillis(), kStart);
    device.Shift(90.5);
    EXPECT_EQ(clock.NowUnixMillis(), kStart + 90'500);
    EXPECT_EQ(clock.LocalUtcOffsetSeconds(), 7200);
}

TEST_F(TrustedClock, WindingTheDeviceBackDoesNotWindItBackAndItRunsOnFromThere) {
    LocalTrustedClock clock(device, dir.Path());
    device.Shift(10.0);
    ASSERT_EQ(clock.NowUnixMillis(), kStart + 10'000);
    // The device now reads 5 hours less than the clock's last time. That gap becomes the
    // correction, so 60 seconds later the clock shows 10 + 60 = 70 seconds past kStart.
    device.Shift(-5 * 3600.0);
    EXPECT_EQ(clock.NowUnixMillis(), kStart + 10'000);
    device.Shift(60.0);
    EXPECT_EQ(clock.NowUnixMillis(), kStart + 70'000);
    EXPECT_EQ(clock.CorrectionMillis(), 5 * kHour);
}

TEST_F(TrustedClock, AClockWoundBackWhileTheGameWasClosedIsCaughtNextRun) {
    {
        LocalTrustedClock clock(device, dir.Path());
        device.Shift(3600.0);
        // The result is dropped; the call lets the clock see the later time before the device is
        // wound back.
        clock.NowUnixMillis();
        device.Shift(0.4);  // below the persisting step: written when the clock goes away
        clock.NowUnixMillis();
    }
    device.Set(kStart - 24 * kHour);
    LocalTrustedClock next(device, dir.Path());
    EXPECT_EQ(next.NowUnixMillis(), kStart + kHour + 400);
    device.Shift(1.0);
    EXPECT_EQ(next.NowUnixMillis(), kStart + kHour + 1400);
    {
        // The device has moved on 1 second since `next` first read it. Working the correction out
        // again from the first run's latest time would give 1 second less than expected below.
        LocalTrustedClock third(device, dir.Path());  // the correction itself was kept too
        EXPECT_EQ(third.CorrectionMillis(), 25 * kHour + 400);
    }
}

// Winding the device back before one start and forward again before the next gains nothing: the
// clock goes on from the latest time it handed out, however often.
TEST_F(TrustedClock, BackThenForwardBetweenRunsGainsNothingHoweverOften) {
    {
        LocalTrustedClock clock(device, dir.Path());
        device.Shift(3600.0);
        ASSERT_EQ(clock.NowUnixMillis(), kStart + kHour);
    }
    for (int i = 0; i < 3; ++i) {
        device.Shift(-24 * 3600.0);
        {
            LocalTrustedClock back(device, dir.Path());
            EXPECT_EQ(back.NowUnixMillis(), kStart + kHour);
        }
        device.Shift(24 * 3600.0);
        LocalTrustedClock forward(device, dir.Path());
        EXPECT_EQ(forward.NowUnixMillis(), kStart + kHour) << i;
        EXPECT_EQ(forward.CorrectionMillis(), 0);
    }
    // Moved forward once, it is followed: nothing here tells that from an hour away.
    device.Shift(3600.0);
    LocalTrustedClock later(device, dir.Path());
    EXPECT_EQ(later.NowUnixMillis(), kStart + 2 * kHour);
}

// Given the run's own time, it runs on by that while the device lags, and a device that comes
// forward again catches up with it instead of carrying it along.
TEST_F(TrustedClock, BackThenForwardWhilePlayingGainsNothing) {
    double run = 0;
    LocalTrustedClock clock(device, dir.Path(), [&run] { return run; });
    const auto play = [&](double seconds) {
        run += seconds;
        device.Shift(seconds);
    };
    ASSERT_EQ(clock.NowUnixMillis(), kStart);
    for (int i = 1; i <= 3; ++i) {
        device.Shift(-24 * 3600.0);
        play(10);
        EXPECT_EQ(clock.NowUnixMillis(), kStart + (2 * i - 1) * 10'000);
        device.Shift(24 * 3600.0);
        play(10);
        EXPECT_EQ(clock.NowUnixMillis(), kStart + 2 * i * 10'000);
    }
    device.Shift(3600.0);
    EXPECT_EQ(clock.NowUnixMillis(), kStart + 60'000 + kHour);
}

// The latest time the save recorded stands in for a lost file.
TEST_F(TrustedClock, ATimeSeenElsewhereIsNeverReadEarlierAgain) {
    LocalTrustedClock clock(device, dir.Path());
    ASSERT_EQ(clock.NowUnixMillis(), kStart);
    clock.SeenAtLeast(kStart + kHour);
    EXPECT_EQ(clock.NowUnixMillis(), kStart + kHour);
    clock.SeenAtLeast(kStart);                                   // earlier: nothing
    clock.SeenAtLeast(LocalTrustedClock::kMaxLatestMillis + 1);  // no time: nothing
    device.Shift(1.0);
    EXPECT_EQ(clock.NowUnixMillis(), kStart + kHour + 1000);
    LocalTrustedClock next(device, dir.Path());
    EXPECT_EQ(next.NowUnixMillis(), kStart + kHour + 1000);
}

class DamagedClockFile : public TrustedClock, public ::testing::WithParamInterface<const char*> {};

// Damaged contents cost only the correction: the clock starts from the device's time.
TEST_P(DamagedClockFile, StartsAfreshWithAWarning) {
    std::ofstream(dir / LocalTrustedClock::kFileName) << GetParam();
    testing_support::LogCapture log;
    LocalTrustedClock clock(device, dir.Path());
    EXPECT_EQ(clock.NowUnixMillis(), kStart);
    EXPECT_EQ(log.Count(spdlog::level::warn), 1);
    // Bad contents are not a read failure: that text is for a file that could not be read at all.
    EXPECT_TRUE(clock.ReadFailure().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedClockFile,
    ::testing::Values("{\"correction_ms\": \"lots\"", "[]", "{\"correction_ms\": 5}",
                      // A correction that would overflow once the device's time is added to it.
                      "{\"correction_ms\": 9223372036854775000, \"latest_ms\": 0}",
                      "{\"correction_ms\": 18446744073709551615, \"latest_ms\": 0}",
                      "{\"correction_ms\": -3600000, \"latest_ms\": 0}",
                      "{\"correction_ms\": 0, \"latest_ms\": 9223372036854775807}",
                      "{\"correction_ms\": 1.5, \"latest_ms\": 0}"));

TEST_F(TrustedClock, AFileThatCannotBeReadIsReportedNotReplaced) {
    std::filesystem::create_directories(dir / LocalTrustedClock::kFileName / "inside");
    {
        LocalTrustedClock clock(device, dir.Path());
        EXPECT_NE(clock.ReadFailure().find("is a folder, not a file"), std::string::npos)
            << clock.ReadFailure();
        EXPECT_NE(clock.ReadFailure().find(LocalTrustedClock::kFileName), std::string::npos);
    }
    // Looked at after the clock is gone, because it also writes when it is destroyed.
    EXPECT_TRUE(std::filesystem::exists(dir / LocalTrustedClock::kFileName / "inside"));
}

TEST_F(TrustedClock, WorksOverTheSystemClockShiftedBack) {
    engine::SystemDeviceClock system;
    LocalTrustedClock clock(system, dir.Path());
    const std::int64_t before = clock.NowUnixMillis();
    system.Shift(-86400.0);
    // Not an equality, since real time passes between the two readings.
    EXPECT_GE(clock.NowUnixMillis(), before);
}

}  // namespace
