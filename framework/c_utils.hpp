#pragma once
#include <string>
#include <vector>

#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/object.hpp"

// Action timers and small helpers of the framework. An action's time is a point in seconds (see
// GetCurrentTime) stored as a plain double under the action's name followed by "_time".
class CUtils {
  public:
    // The clock every "now" here is read from; not owned. nullptr restores the system clock.
    static void SetDeviceClock(engine::DeviceClock* clock);
    static engine::DeviceClock& DeviceClock();

    // Seconds from 1970-01-01 00:00 to the device's current local date and time, both taken as plain
    // calendar values (the local time-zone offset is part of the value).
    static double GetCurrentTime();
    static double GetCurrentTimeInDays();

    static void SetActionTime(const std::string& action);
    // The time may lie in the future (the end of a boost, for one).
    static void SetActionTime(const std::string& action, double time);
    // 0 when none is stored.
    static double GetActionTime(const std::string& action);
    // Seconds since the action's time (negative for one in the future); 0 when none is stored.
    static double GetActionDeltaTime(const std::string& action);
    // Whether at least `time` whole seconds have passed since the action's time. An action never
    // done is available when `availableFirstTime`; otherwise its wait starts now.
    static bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime);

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
