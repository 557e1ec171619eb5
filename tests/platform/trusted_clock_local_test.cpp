#include "platform/trusted_clock_local.hpp"

#include <gtest/gtest.h>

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
        LocalTrustedClock third(device, dir.Path());  // the correction itself was kept too
        EXPECT_EQ(third.CorrectionMillis(), 25 * kHour + 400);
    }
}

TEST_F(TrustedClock, AnUnreadableFileStartsAfreshWithAWarning) {
    std::ofstream(dir / LocalTrustedClock::kFileName) << "{\"correction_ms\": \"lots\"";
    testing_support::LogCapture log;
    LocalTrustedClock clock(device, dir.Path());
    EXPECT_EQ(clock.NowUnixMillis(), kStart);
    EXPECT_EQ(log.Count(spdlog::level::warn), 1);
}

TEST_F(TrustedClock, WorksOverTheSystemClockShiftedBack) {
    engine::SystemDeviceClock system;
    LocalTrustedClock clock(system, dir.Path());
    const std::int64_t before = clock.NowUnixMillis();
    system.Shift(-86400.0);
    EXPECT_GE(clock.NowUnixMillis(), before);
}

}  // namespace
