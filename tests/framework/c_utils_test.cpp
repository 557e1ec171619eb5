/*
 * Exercises saved action timers and per-scene entry counters against a test clock that sits three
 * hours ahead of UTC. A test stores an action's time, moves the clock with device.Shift and then
 * asks for the elapsed time or whether a waiting period is over. The same preference store lies
 * behind these calls, so some checks read the raw keys as well as the results.
 */
#include "framework/c_utils.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/storage/prefs_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/test_services.hpp"

namespace {

constexpr std::int64_t kStart = 1'767'225'600'000;  // 2026-01-01 00:00 UTC

// Local time three hours ahead of UTC.
class ActionTimers : protected testing_support::TestServices, public testing_support::EngineTest {
  protected:
    // The start is in milliseconds and the offset in seconds: 1767225600 + 10800 gives a local
    // time of 1767236400 s, or 20454.125 days.
    ActionTimers() : TestServices(kStart, 3 * 3600) { InstallServices(engine); }
};

TEST_F(ActionTimers, CurrentTimeCountsTheLocalCalendarTimeSince1970) {
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTime(), kStart / 1000.0 + 3 * 3600);
    device.Shift(0.25);
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTime(), kStart / 1000.0 + 3 * 3600 + 0.25);
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTimeInDays(), CUtils::GetCurrentTime() / 86400.0);
}

TEST_F(ActionTimers, ActionTimesAreStoredAsPlainDoublesUnderTheirTimeKey) {
    CUtils::SetActionTime("offline_earning");
    EXPECT_EQ(prefs->GetString("offline_earning_time"),
              CPlayerPrefs::DoubleToString(CUtils::GetCurrentTime()));
    // Compared exactly, not approximately: the time must survive the trip through its stored text
    // without losing a bit.
    EXPECT_EQ(CUtils::GetActionTime("offline_earning"), CUtils::GetCurrentTime());
    EXPECT_EQ(CUtils::GetActionTime("never"), 0.0);
    // An action that was never stored reports no elapsed time, rather than the whole time since
    // 1970.
    EXPECT_EQ(CUtils::GetActionDeltaTime("never"), 0.0);
    device.Shift(125.5);
    EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), 125.5);
}

TEST_F(ActionTimers, AnEndTimeInTheFutureGivesANegativeDelta) {
    CUtils::SetActionTime("speed_x2", CUtils::GetCurrentTime() + 300);
    EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("speed_x2"), -300.0);
    // Even a period of 0 is not met here, because -300 is below it.
    EXPECT_FALSE(CUtils::IsActionAvailable("speed_x2", 0, false));
}

TEST_F(ActionTimers, AFreshActionEitherIsAvailableAndStoresNothingOrStartsItsWait) {
    // The last argument matters only while no time is stored. With true the action is free at once
    // and no key is written; with false the current time is stored, so the 60 second wait begins
    // with this very call.
    EXPECT_TRUE(CUtils::IsActionAvailable("show_ads", 60, true));
    EXPECT_FALSE(CPlayerPrefs::HasKey("show_ads_time"));

    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 60, false));
    EXPECT_EQ(CUtils::GetActionTime("rewarded_video"), CUtils::GetCurrentTime());
    device.Shift(60.0);
    EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video", 60, false));
}

struct WaitCase {
    double elapsed;
    int period;
    bool available;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.elapsed << " s of " << c.period;
}

class ActionWait : public ActionTimers, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ActionWait, WholeSecondsSinceTheActionAreComparedWithThePeriod) {
    CUtils::SetActionTime("show_ads");
    device.Shift(GetParam().elapsed);
    EXPECT_EQ(CUtils::IsActionAvailable("show_ads", GetParam().period, true), GetParam().available);
}

// The elapsed time loses its fraction before it is compared: 59.9 becomes 59 and misses a period
// of 60, while -0.9 becomes 0 and meets a period of 0. Rounding down would turn -0.9 into -1 and
// refuse it.
INSTANTIATE_TEST_SUITE_P(Truncation, ActionWait,
                         ::testing::Values(WaitCase{59.9, 60, false}, WaitCase{60.0, 60, true},
                                           WaitCase{3600.5, 60, true}, WaitCase{0.0, 0, true},
                                           WaitCase{-0.9, 0, true},  // truncated toward zero
                                           WaitCase{-1.0, 0, false}));

TEST_F(ActionTimers, SceneEntriesAreCountedPerScene) {
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 1);
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 2);
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("First"), 1);
    // The scene name is the end of the key, which keeps the count of "First" apart from that of
    // "Home".
    EXPECT_EQ(CPlayerPrefs::GetInt("numof_enter_scene_Home"), 2);
}

}  // namespace
