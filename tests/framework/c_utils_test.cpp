#include "framework/c_utils.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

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

INSTANTIATE_TEST_SUITE_P(Truncation, ActionWait,
                         ::testing::Values(WaitCase{59.9, 60, false}, WaitCase{60.0, 60, true},
                                           WaitCase{3600.5, 60, true}, WaitCase{0.0, 0, true},
                                           // The device set back: the wait goes by the
                                           // latest time seen, which stays where it was.
                                           WaitCase{-0.9, 0, true}, WaitCase{-1.0, 0, true},
                                           WaitCase{-86400.0, 60, false}));

// What a save may hold under a stored time, edited or damaged: none of it is a time.
struct StoredCase {
    const char* name;
    double value;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredTime : public ActionTimers, public ::testing::WithParamInterface<StoredCase> {};

// Each reads as never stored: the cool-downs are ready now, the offline stamp and the boost count
// nothing, and the time left of a wait stays within its period.
TEST_P(StoredTime, ReadsAsNeverStored) {
    for (const char* action : {"rewarded_video", "show_ads", "offline_earning", "speed_x2"}) {
        CPlayerPrefs::SetDouble(std::string(action) + "_time", GetParam().value);
        EXPECT_EQ(CUtils::GetActionTime(action), 0.0) << action;
        EXPECT_EQ(CUtils::GetActionDeltaTime(action), 0.0) << action;
        EXPECT_TRUE(CUtils::IsActionAvailable(action, 300, true)) << action;
        const int left = CUtils::SecondsLeft(300, CUtils::GetActionDeltaTime(action));
        EXPECT_TRUE(left >= 0 && left <= 300) << action << " " << left;
    }
    // A wait that must start when none is stored starts now, and lasts one period.
    CPlayerPrefs::SetDouble("rewarded_video_time", GetParam().value);
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 300, false));
    EXPECT_EQ(CUtils::GetActionTime("rewarded_video"), CUtils::GetCurrentTime());
    device.Shift(300);
    EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video", 300, false));
}

INSTANTIATE_TEST_SUITE_P(Values, StoredTime,
                         ::testing::Values(StoredCase{"nan", std::numeric_limits<double>::quiet_NaN()},
                                           StoredCase{"inf", std::numeric_limits<double>::infinity()},
                                           StoredCase{"minus_inf", -std::numeric_limits<double>::infinity()},
                                           StoredCase{"huge", 1e300}, StoredCase{"minus_huge", -1e300},
                                           StoredCase{"past_9999", CUtils::kLatestStoredTime + 1},
                                           StoredCase{"negative", -3600.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A time of the calendar, but far ahead of any the game has seen (a save edited to the year 5000):
// the wait starts now and lasts one period, never until that year.
TEST_F(ActionTimers, AWaitStampedFarAheadLastsOnePeriodFromNow) {
    CUtils::SetActionTime("rewarded_video", 95'617'584'000.0);
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 300, true));
    EXPECT_EQ(CUtils::SecondsLeft(300, CUtils::GetActionDeltaTime("rewarded_video")), 300);
    device.Shift(300);
    EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video", 300, true));
}

TEST_F(ActionTimers, SecondsLeftStaysWithinThePeriodWhateverTheDelta) {
    for (double elapsed : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1e300, -1e300, 2.3e9, -2.3e9}) {
        const int left = CUtils::SecondsLeft(300, elapsed);
        EXPECT_TRUE(left >= 0 && left <= 300) << elapsed << " " << left;
    }
    EXPECT_EQ(CUtils::SecondsLeft(300, 0.0), 300);
    EXPECT_EQ(CUtils::SecondsLeft(300, 12.7), 288);
    EXPECT_EQ(CUtils::SecondsLeft(300, 300.0), 0);
}

// A boost's end: the time left until it, by the device clock; none for one past what any boost
// reaches, or no time at all.
TEST_F(ActionTimers, TimeLeftUntilAnEndIsNoneFarAhead) {
    const double now = CUtils::GetCurrentTime();
    EXPECT_DOUBLE_EQ(CUtils::TimeLeftUntil(now + 240), 240.0);
    EXPECT_EQ(CUtils::TimeLeftUntil(now - 1), 0.0);
    EXPECT_DOUBLE_EQ(CUtils::TimeLeftUntil(now + CUtils::kLongestAhead), CUtils::kLongestAhead);
    for (double end : {now + CUtils::kLongestAhead + 1, 95'617'584'000.0, 1e300,
                       std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(CUtils::TimeLeftUntil(end), 0.0) << end;
}

// The run's own time, as the game gives it: the device clock wound back and forward again while
// playing or while away gains nothing, however often; moved forward once, it is followed.
class LatestTime : public ActionTimers {
  protected:
    LatestTime() {
        CUtils::SetRunClock([this] { return run; });
    }
    ~LatestTime() override { CUtils::SetRunClock({}); }
    void Play(double seconds) {
        run += seconds;
        device.Shift(seconds);
    }
    double run = 0;
};

TEST_F(LatestTime, BackThenForwardGainsNothingHoweverOften) {
    CUtils::SetActionTime("offline_earning");
    for (int i = 0; i < 3; ++i) {
        device.Shift(-86400.0);
        Play(10);
        EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), 10.0 * (2 * i + 1));
        device.Shift(86400.0);
        Play(10);
        EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), 10.0 * (2 * i + 2));
    }
    device.Shift(3600.0);
    EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), 3660.0);
}

TEST_F(LatestTime, TheSaveKeepsTheLatestTimeForTheNextRun) {
    CUtils::SetActionTime("rewarded_video");
    const double stamped = CUtils::GetLatestTime();
    // A new run, on a device a day behind, whose clock records were lost: the save's stands.
    CUtils::SetRunClock([this] { return run; });
    device.Shift(-86400.0);
    EXPECT_DOUBLE_EQ(CUtils::GetLatestTime(), stamped);
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 300, true));
    Play(300);
    EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video", 300, true));
}

TEST_F(ActionTimers, SceneEntriesAreCountedPerScene) {
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 1);
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 2);
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("First"), 1);
    // The scene name is the end of the key, which keeps the count of "First" apart from that of
    // "Home".
    EXPECT_EQ(CPlayerPrefs::GetInt("numof_enter_scene_Home"), 2);
}

}  // namespace
