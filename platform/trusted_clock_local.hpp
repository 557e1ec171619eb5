#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/runtime/device_clock.hpp"
#include "engine/storage/trusted_clock.hpp"

namespace platform {

// The trusted clock of a device without a native one: the device's time plus a correction, with the
// latest time it handed out kept in the save folder. It never goes back: whenever the device's time
// (corrected) falls behind that latest time, in this run or an earlier one, the correction grows by
// the gap. Nor can it be wound forward by first winding the device back: the correction is only
// ever what the device lags behind the latest time, so a device clock that comes forward again
// catches up with this clock instead of carrying it along. Given the run's own time (`runSeconds`,
// the seconds of frames run, which no clock change moves) it runs on by that while the device lags;
// without, by the device's own steps. A device clock moved forward past the latest time is followed:
// nothing on the device tells that from real time away.
class LocalTrustedClock final : public engine::TrustedClock {
  public:
    static constexpr const char* kFileName = "trusted_clock.json";
    static constexpr const char* kTempFileName = "trusted_clock.json.tmp";  // written, then renamed

    // The correction the file may hold, and the latest reading: anything beyond these is damage.
    static constexpr std::int64_t kMaxCorrectionMillis = 100LL * 366 * 24 * 3600 * 1000;  // a century
    static constexpr std::int64_t kMaxLatestMillis = 253'402'300'799'000;                 // year 9999

    // Reads the correction from `folder`. A missing file starts afresh; so does one whose contents
    // are damaged or out of range, with a warning. A file that cannot be read at all (a folder in
    // its place, no permission) leaves ReadFailure() saying why: the game refuses to start on it.
    // `device` must outlive the clock.
    LocalTrustedClock(const engine::DeviceClock& device, std::filesystem::path folder,
                      std::function<double()> runSeconds = {});
    ~LocalTrustedClock() override;

    std::int64_t NowUnixMillis() override;
    int LocalUtcOffsetSeconds() override { return device_.LocalUtcOffsetSeconds(); }
    void SeenAtLeast(std::int64_t unixMillis) override;

    // How far ahead of the device clock this clock runs, in milliseconds.
    std::int64_t CorrectionMillis() const { return correctionMillis_; }
    // Empty, or the file and why it could not be read.
    const std::string& ReadFailure() const { return readFailure_; }

  private:
    void Load();
    void Persist();
    std::int64_t RunMillis() const;

    const engine::DeviceClock& device_;
    std::filesystem::path file_;
    std::function<double()> runSeconds_;
    std::int64_t runMillis_ = 0;  // the run's time at the latest reading
    std::int64_t correctionMillis_ = 0;
    std::int64_t latestMillis_ = 0;     // latest reading handed out
    std::int64_t persistedMillis_ = 0;  // latest reading the file knows of
    std::string readFailure_;
};

}  // namespace platform
