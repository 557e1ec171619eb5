#include "framework/analytics.hpp"

#include "engine/runtime/log.hpp"
#include "framework/c_player_prefs.hpp"

Analytics::DependencyStatus Analytics::dependencyStatus = Analytics::DependencyStatus::UnavailableOther;

void Analytics::SetBackend(engine::AnalyticsBackend* backend) {
    backend_ = backend;
    dependencyStatus = DependencyStatus::UnavailableOther;
}

Analytics::DependencyStatus Analytics::Start() {
    dependencyStatus = DependencyStatus::UnavailableOther;
    if (!backend_) {
        // A run given none (a test): nothing to record, and nothing wrong.
        engine::Log().info("No analytics in this run");
        return dependencyStatus;
    }
    std::string why;
    if (backend_->CheckDependencies(&why)) dependencyStatus = DependencyStatus::Available;
    if (dependencyStatus != DependencyStatus::Available) {
        engine::Log().error("Analytics cannot start (UnavailableOther): {}", why);
        return dependencyStatus;
    }
    backend_->SetCollectionEnabled(IsSharing());
    engine::Log().info("Set user properties.");
    backend_->SetUserProperty(kSignUpMethodProperty, kSignUpMethod);
    return dependencyStatus;
}

bool Analytics::IsSharing() {
    return CPlayerPrefs::GetBool(kShareKey, true);
}

void Analytics::SetSharing(bool on) {
    CPlayerPrefs::SetBool(kShareKey, on);
    // A back end that could not start stays off whatever the choice.
    if (backend_ && dependencyStatus == DependencyStatus::Available) backend_->SetCollectionEnabled(on);
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter, int value) {
    // Asked every time, so that no event slips through between the switch and the back end.
    if (!backend_ || dependencyStatus != DependencyStatus::Available || !IsSharing()) return;
    if (!backend_->LogEvent(name, parameter, value)) return;
    onLogged.Emit({name, parameter, value});
}
