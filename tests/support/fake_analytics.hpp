#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/analytics_backend.hpp"

namespace testing_support {

// An analytics back end for tests: it writes down what it records, as "RubyShop
// WatchAdsForFreeRuby 1" or "user_property sign_up_method Google", while collection is on.
class FakeAnalytics final : public engine::AnalyticsBackend {
  public:
    bool dependenciesAvailable = true;
    bool collecting = false;
    std::vector<std::string> recorded;

    bool CheckDependencies(std::string* why) override {
        if (!dependenciesAvailable && why) *why = "the test says no";
        return dependenciesAvailable;
    }
    void SetCollectionEnabled(bool on) override { collecting = on; }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        if (collecting) recorded.push_back("user_property " + name + " " + value);
    }
    bool LogEvent(const std::string& name, const std::string& parameter, int value) override {
        if (!collecting) return false;
        recorded.push_back(name + " " + parameter + " " + std::to_string(value));
        return true;
    }
    std::vector<std::string> Take() { return std::exchange(recorded, {}); }
};

}  // namespace testing_support
