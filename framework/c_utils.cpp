#include "framework/c_utils.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/c_player_prefs.hpp"
#include "framework/config_controller.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/framework_hooks.hpp"
#include "framework/toast.hpp"

namespace {

engine::DeviceClock* g_clock = nullptr;
engine::TrustedClock* g_trusted = nullptr;
std::function<double()> g_run;

// The latest time the game has seen, as the save records it at each stamp: the trusted clock keeps
// its own in a file beside the save, and a file deleted must not open every cool-down.
constexpr const char* kLatestKey = "clock_latest";
// How far ahead of now a stored start of a wait may lie before it is taken as damage.
constexpr double kFarAhead = 86400.0;
constexpr double kAgreeSeconds = 1.0;

// The latest time of this run, and the device and run times it was last taken at.
struct Latest {
    bool started = false;
    double time = 0;
    double device = 0;
    double run = 0;
};
Latest g_latest;

std::string ActionKey(const std::string& action) {
    return action + "_time";
}

// The recorded latest time, or 0; read again only after the preferences changed. A newer one than
// the trusted clock has seen raises it too (its own file lost, say).
double SavedLatest() {
    static std::uint64_t readAt = 0;
    static double latest = 0;
    static bool read = false;
    const std::uint64_t changes = CPlayerPrefs::ChangeCount();
    if (!read || readAt != changes) {
        const double stored = CPlayerPrefs::GetDouble(kLatestKey, 0.0);
        latest = CUtils::IsStoredTimeValid(stored) ? stored : 0.0;
        readAt = changes;
        read = true;
        if (g_trusted && latest > 0)
            g_trusted->SeenAtLeast(std::llround((latest - g_trusted->LocalUtcOffsetSeconds()) * 1000.0));
    }
    return latest;
}

}  // namespace

void CUtils::SetDeviceClock(engine::DeviceClock* clock) {
    g_clock = clock;
    g_latest = {};
}

void CUtils::SetTrustedClock(engine::TrustedClock* clock) {
    g_trusted = clock;
}

void CUtils::SetRunClock(std::function<double()> runSeconds) {
    g_run = std::move(runSeconds);
    g_latest = {};
}

engine::DeviceClock& CUtils::DeviceClock() {
    static engine::SystemDeviceClock systemClock;
    return g_clock != nullptr ? *g_clock : systemClock;
}

double CUtils::GetCurrentTime() {
    const engine::DeviceClock& clock = DeviceClock();
    // Dividing by 1000.0 keeps the fraction: 1500 ms at an offset of 3600 s gives 3601.5.
    return static_cast<double>(clock.NowUnixMillis()) / 1000.0 + clock.LocalUtcOffsetSeconds();
}

double CUtils::GetCurrentTimeInDays() {
    return GetCurrentTime() / 86400.0;
}

double CUtils::GetLatestTime() {
    const double device = GetCurrentTime();
    const double run = g_run ? g_run() : 0.0;
    Latest& l = g_latest;
    if (!l.started) {
        l = {true, device, device, run};
    } else {
        // What really passed since the last reading: the run's own time, which no change of the
        // device's date moves (without one, the device's forward steps). A device ahead of that was
        // moved forward, or the game was away, and is followed; one behind it is not.
        const double ran = g_run ? std::max(0.0, run - l.run) : std::max(0.0, device - l.device);
        // The two clocks step at different moments of a frame: within a second of each other they
        // agree, and the device's is taken, so that the latest time does not creep ahead of it.
        const double ranOn = l.time + ran;
        l.time = ranOn - device > kAgreeSeconds ? ranOn : std::max(device, l.time);
        l.device = device;
        l.run = run;
    }
    l.time = std::max(l.time, SavedLatest());
    return l.time;
}

bool CUtils::IsStoredTimeValid(double time) {
    return std::isfinite(time) && time > 0 && time <= kLatestStoredTime;
}

void CUtils::SetActionTime(const std::string& action) {
    const double now = GetLatestTime();
    SetActionTime(action, now);
    if (now > SavedLatest()) CPlayerPrefs::SetDouble(kLatestKey, now);
}

void CUtils::SetActionTime(const std::string& action, double time) {
    CPlayerPrefs::SetDouble(ActionKey(action), time);
}

double CUtils::GetActionTime(const std::string& action) {
    const double time = CPlayerPrefs::GetDouble(ActionKey(action), 0.0);
    return IsStoredTimeValid(time) ? time : 0.0;
}

double CUtils::GetActionDeltaTime(const std::string& action) {
    const double time = GetActionTime(action);
    return time == 0.0 ? 0.0 : GetLatestTime() - time;
}

bool CUtils::IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
    if (GetActionTime(action) == 0.0) {
        if (!availableFirstTime) SetActionTime(action);
        return availableFirstTime;
    }
    const double delta = GetActionDeltaTime(action);
    if (delta < -std::max(static_cast<double>(time), kFarAhead)) {
        // Far ahead of any time the game has seen (the game's own stamps never are: a save edited):
        // the wait starts now, rather than whenever that time comes.
        SetActionTime(action, GetLatestTime());
        return time <= 0;
    }
    return std::trunc(delta) >= time;
}

double CUtils::TimeLeftUntil(double end) {
    const double left = end - GetCurrentTime();
    return std::isfinite(left) && left > 0 && left <= kLongestAhead ? left : 0.0;
}

int CUtils::SecondsLeft(int period, double elapsed) {
    const int whole = std::max(period, 0);
    // Clamped before the cast: a delta of centuries does not fit an int.
    const double e = std::isfinite(elapsed) ? std::clamp(elapsed, 0.0, static_cast<double>(whole)) : 0.0;
    return whole - static_cast<int>(std::trunc(e));
}

int CUtils::IncreaseNumofEnterScene(const std::string& sceneName) {
    const std::string key = "numof_enter_scene_" + sceneName;
    const int count = CPlayerPrefs::GetInt(key, 0) + 1;
    CPlayerPrefs::SetInt(key, count);
    return count;
}

void CUtils::ShowInterstitialAd() {
    // Never over what the player must read: a warning or a choice, or a toast (a refusal, a failed
    // save, a result). The occasion passes; the next one comes soon enough.
    if (DialogController::instance && DialogController::instance->IsWarningShowing()) return;
    if (Toast::instance && Toast::instance->isShowing) return;
    // A fresh install shows one on the first occasion; afterwards at most one per period.
    if (!IsActionAvailable(kShowAdsAction, ConfigController::Current().adPeriod, true)) return;
    if (!FrameworkHooks::IsInterstitialLoaded()) return;
    FrameworkHooks::ShowInterstitial();
    SetActionTime(kShowAdsAction);
}

std::vector<engine::GameObject*> CUtils::GetChildren(const engine::GameObject* parent) {
    return parent ? parent->children() : std::vector<engine::GameObject*>{};
}
