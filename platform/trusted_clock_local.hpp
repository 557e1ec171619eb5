#pragma once
#include <cstdint>
#include <filesystem>

#include "engine/runtime/device_clock.hpp"
#include "engine/storage/trusted_clock.hpp"

namespace platform {

// The trusted clock of a device without a native one: the device's time plus a correction kept in
// the save folder. Whenever the device's time (corrected) falls behind the latest time this clock
// has handed out, in this run or an earlier one, the correction grows by the gap: winding the
// device clock back never winds this clock back. Moving the device clock forward is not detected.
class LocalTrustedClock final : public engine::TrustedClock {
  public:
    static constexpr const char* kFileName = "trusted_clock.json";

    // Reads the correction from `folder` (a missing or unreadable file starts afresh, with a warning
    // for the unreadable one). `device` must outlive the clock.
    LocalTrustedClock(const engine::DeviceClock& device, std::filesystem::path folder);
    ~LocalTrustedClock() override;

    std::int64_t NowUnixMillis() override;
    int LocalUtcOffsetSeconds() override { return device_.LocalUtcOffsetSeconds(); }

    // How far ahead of the device clock this clock runs, in milliseconds.
    std::int64_t CorrectionMillis() const { return correctionMillis_; }

  private:
    void Load();
    void Persist();

    const engine::DeviceClock& device_;
    std::filesystem::path file_;
    std::int64_t correctionMillis_ = 0;
    std::int64_t latestMillis_ = 0;     // latest reading handed out
    std::int64_t persistedMillis_ = 0;  // latest reading the file knows of
};

}  // namespace platform
