#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/analytics_backend.hpp"
#include "engine/runtime/device_clock.hpp"

namespace platform {

// The game's usage events as JSON lines in a file of the save folder, one object a line:
// {"time": "2026-01-01T12:00:00.000Z", "name": "RubyShop", "parameter": "WatchAdsForFreeRuby",
// "value": 1}. A user property is a line of its own, named "user_property". Each line is flushed
// as it is written, so a killed game loses none. Collection starts switched off; while it is off
// nothing is written (and the file is not even made). A file that cannot be written is said once
// in the log; the game plays on without it. The file stays under kMostBytes: once a line takes it
// past, the oldest half of the lines is dropped.
class AnalyticsFile final : public engine::AnalyticsBackend {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kTempFileName = "analytics.jsonl.tmp";  // the newer half, being kept
    static constexpr std::uintmax_t kMostBytes = 1u << 20;

    // `clock` must outlive the writer.
    AnalyticsFile(const engine::DeviceClock& clock, std::filesystem::path folder);

    bool CheckDependencies(std::string* why) override;
    void SetCollectionEnabled(bool on) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    bool LogEvent(const std::string& name, const std::string& parameter, int value) override;

    const std::filesystem::path& File() const { return file_; }

  private:
    bool WriteLine(const std::string& line);
    void DropOldestHalf();

    const engine::DeviceClock& clock_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool collecting_ = false;
    bool failureTold_ = false;
};

}  // namespace platform
