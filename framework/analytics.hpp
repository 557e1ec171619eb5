#pragma once
#include <string>

#include "engine/runtime/analytics_backend.hpp"
#include "engine/runtime/signal.hpp"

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

    // An event the back end recorded. Told for every one, for whoever keeps a record (the
    // scenario dump).
    struct Logged {
        std::string name;
        std::string parameter;
        int value = 0;
    };
    static inline engine::Signal<const Logged&> onLogged;

  private:
    friend class ServicesScope;
    // nullptr: nothing is recorded.
    static void SetBackend(engine::AnalyticsBackend* backend);

    static inline engine::AnalyticsBackend* backend_ = nullptr;
};
