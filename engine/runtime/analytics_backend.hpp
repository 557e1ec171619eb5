#pragma once
#include <string>

namespace engine {

// Where the game's usage events go: a collection switch, user properties and events that carry
// one integer parameter. Called from the main thread.
class AnalyticsBackend {
  public:
    virtual ~AnalyticsBackend() = default;

    // Whether the back end can record at all; `why` says what stands in the way when it cannot.
    virtual bool CheckDependencies(std::string* why) = 0;
    // Off: nothing is recorded from this call on, until it is switched on again.
    virtual void SetCollectionEnabled(bool on) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // True when the event was recorded (collection on, and the record could be made).
    virtual bool LogEvent(const std::string& name, const std::string& parameter, int value) = 0;
};

}  // namespace engine
