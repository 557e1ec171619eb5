#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/object.hpp"
#include "engine/storage/trusted_clock.hpp"

// Action timers and small helpers of the framework. An action's time is a point in seconds (see
// GetCurrentTime) stored as a plain double under the action's name followed by "_time".
//
// Stamps and cool-downs (the offline stamp, the free rubies, the advert period) go by the latest
// time the game has seen (GetLatestTime), never by the device clock alone: a clock set back and
// then forward again gains nothing. The boost's end stays an absolute time of the device clock. A
// stored time is range-checked wherever it is read, since a save may hold anything: one that is not
// a number, or lies outside 1970 to the end of 9999, is taken as never stored.
class CUtils {
  public:
    // The clock every "now" here is read from; not owned. nullptr restores the system clock.
    static void SetDeviceClock(engine::DeviceClock* clock);
    static engine::DeviceClock& DeviceClock();
    // The trusted clock, told of the latest time the save recorded; not owned, may be nullptr.
    static void SetTrustedClock(engine::TrustedClock* clock);
    // The seconds of frames the run has played, by which the latest time runs on while the device
    // clock lags behind it. Empty: the device clock's own forward steps count instead.
    static void SetRunClock(std::function<double()> runSeconds);

    // Seconds from 1970-01-01 00:00 to the device's current local date and time, both taken as plain
    // calendar values (the local time-zone offset is part of the value).
    static double GetCurrentTime();
    static double GetCurrentTimeInDays();
    // The same scale, but never going back: the device's time where it is ahead, else the latest
    // time seen plus the run's time since; never earlier than the latest time the save recorded.
    static double GetLatestTime();

    // The largest time a stored time may hold: the end of the year 9999.
    static constexpr double kLatestStoredTime = 253'402'300'799.0;
    // Whether a stored time is one at all: finite and within 1970 to the end of 9999 (0 excluded, as
    // it stands for none).
    static bool IsStoredTimeValid(double time);

    // Stamps the action with the latest time.
    static void SetActionTime(const std::string& action);
    // The time may lie in the future (the end of a boost, for one).
    static void SetActionTime(const std::string& action, double time);
    // 0 when none is stored, or when what is stored is no valid time.
    static double GetActionTime(const std::string& action);
    // Seconds from the action's time to the latest time (negative for one in the future); 0 when
    // none is stored.
    static double GetActionDeltaTime(const std::string& action);
    // Whether at least `time` whole seconds have passed since the action's time, by the latest time.
    // An action never done (or whose stored time is no valid time) is available when
    // `availableFirstTime`; otherwise its wait starts now. A time more than a day (or the period, if
    // longer) ahead is stamped anew: the wait is then one period from now.
    static bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime);
    // Seconds from now (the device clock) to `end`, at least 0; 0 too for an end more than
    // kLongestAhead away, which no boost the game sells reaches (a save edited).
    static double TimeLeftUntil(double end);
    static constexpr double kLongestAhead = 30 * 86400.0;
    // The seconds of a wait of `period` left after `elapsed` seconds, in [0, period], whatever
    // `elapsed` holds.
    static int SecondsLeft(int period, double elapsed);

    // Counts one more entry into the named scene and returns the new count.
    static int IncreaseNumofEnterScene(const std::string& sceneName);

    // The paced interstitial advert, the one way the game shows interstitials: when the period
    // "adPeriod" of the configuration has passed since the action "show_ads" (or it never
    // happened) and the advert service has one loaded, it is shown and "show_ads" is stamped.
    static void ShowInterstitialAd();
    static constexpr const char* kShowAdsAction = "show_ads";
    // The direct children of an object, in order.
    static std::vector<engine::GameObject*> GetChildren(const engine::GameObject* parent);
};
