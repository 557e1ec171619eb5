#include "framework/c_utils.hpp"

#include <cmath>

#include "framework/c_player_prefs.hpp"
#include "framework/config_controller.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/framework_hooks.hpp"
#include "framework/toast.hpp"

namespace {

engine::DeviceClock* g_clock = nullptr;

std::string ActionKey(const std::string& action) {
    return action + "_time";
}

}  // namespace

void CUtils::SetDeviceClock(engine::DeviceClock* clock) {
    g_clock = clock;
}

engine::DeviceClock& CUtils::DeviceClock() {
    static engine::SystemDeviceClock systemClock;
    return g_clock != nullptr ? *g_clock : systemClock;
}

double CUtils::GetCurrentTime() {
    const engine::DeviceClock& clock = DeviceClock();
    return static_cast<double>(clock.NowUnixMillis()) / 1000.0 + clock.LocalUtcOffsetSeconds();
}

double CUtils::GetCurrentTimeInDays() {
    return GetCurrentTime() / 86400.0;
}

void CUtils::SetActionTime(const std::string& action) {
    SetActionTime(action, GetCurrentTime());
}

void CUtils::SetActionTime(const std::string& action, double time) {
    CPlayerPrefs::SetDouble(ActionKey(action), time);
}

double CUtils::GetActionTime(const std::string& action) {
    return CPlayerPrefs::GetDouble(ActionKey(action), 0.0);
}

double CUtils::GetActionDeltaTime(const std::string& action) {
    const double time = GetActionTime(action);
    return time == 0.0 ? 0.0 : GetCurrentTime() - time;
}

bool CUtils::IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
    if (!CPlayerPrefs::HasKey(ActionKey(action))) {
        if (!availableFirstTime) SetActionTime(action);
        return availableFirstTime;
    }
    return std::trunc(GetCurrentTime() - GetActionTime(action)) >= time;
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
