#pragma once
#include <string>
#include <vector>

#include "engine/runtime/analytics_backend.hpp"

// The game's usage events, the one way any layer logs one: an event name with one parameter and
// its integer value ("RubyShop", "WatchAdsForFreeRuby", 1). They go to the run's analytics back end
// only while the player shares usage data: the setting "Share usage data", stored as
// "share_usage_data", on until the player switches it off. Switching it off stops the recording at
// once, before the next event. Main thread only.
class Analytics {
  public:
    static constexpr const char* kShareKey = "share_usage_data";
    static constexpr const char* kSignUpMethodProperty = "sign_up_method";
    static constexpr const char* kSignUpMethod = "Google";

    // What stands in the way of recording, as the start found it.
    enum class DependencyStatus { Available, UnavailableOther };

    // The advert service starts the analytics when it is made: checks the back end, switches
    // collection as the player chose and sets the sign-up user property. A back end that cannot
    // record is an error line saying why; without a back end (a test) nothing is recorded either.
    static DependencyStatus Start();
    static DependencyStatus dependencyStatus;

    static bool IsSharing();
    // Stores the choice and passes it to the back end at once.
    static void SetSharing(bool on);

    static void LogEvent(const std::string& name, const std::string& parameter, int value);

    // The events the back end recorded, in order, kept for the scenario dump across restarts of the
    // game in one process. At most the last 256 are kept.
    struct Logged {
        std::string name;
        std::string parameter;
        int value = 0;
    };
    static const std::vector<Logged>& LoggedEvents() { return logged_; }
    static std::vector<Logged> TakeLoggedEvents();

  private:
    friend class ServicesScope;
    // nullptr: nothing is recorded.
    static void SetBackend(engine::AnalyticsBackend* backend);

    static inline engine::AnalyticsBackend* backend_ = nullptr;
    static inline std::vector<Logged> logged_;
};
