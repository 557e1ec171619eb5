// The clock of a run reads the machine once and then moves only as it is told.
#include "engine/runtime/device_clock.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SteppedDeviceClockTest, StartsOnTheMachinesSecondAndMovesOnlyWithFramesAndShifts) {
    const std::int64_t before = engine::MachineUnixMillis();
    engine::SteppedDeviceClock clock;
    const std::int64_t start = clock.NowUnixMillis();
    EXPECT_EQ(start % 1000, 0);
    EXPECT_LE(start, engine::MachineUnixMillis());
    EXPECT_GT(start, before - 1000);
    EXPECT_EQ(clock.NowUnixMillis(), start) << "no frame ran";

    // Two minutes of frames are two minutes, to the millisecond.
    for (int i = 0; i < 7200; ++i) clock.Advance(1.0 / 60);
    EXPECT_EQ(clock.NowUnixMillis(), start + 120'000);
    clock.Shift(3600);
    clock.Shift(-0.5);
    EXPECT_EQ(clock.NowUnixMillis(), start + 120'000 + 3'599'500);
    clock.SetLocalUtcOffset(7200);
    EXPECT_EQ(clock.LocalUtcOffsetSeconds(), 7200);
}

// Stored times are seconds in doubles; from a whole second, the same frames give the same
// differences to the bit, whichever second a run started on.
TEST(SteppedDeviceClockTest, TheSameFramesGiveTheSameTimesFromAnyWholeSecond) {
    auto seconds = [](const engine::SteppedDeviceClock& c) { return c.NowUnixMillis() / 1000.0; };
    engine::SteppedDeviceClock a(1'798'000'000'000, 0), b(1'798'000'777'000, 0);
    const double startA = seconds(a), startB = seconds(b);
    for (int i = 0; i < 10'000; ++i) {
        a.Advance(1.0 / 60);
        b.Advance(1.0 / 60);
        ASSERT_EQ(seconds(a) - startA, seconds(b) - startB) << "frame " << i;
    }
}

}  // namespace
