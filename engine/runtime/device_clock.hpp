#pragma once
#include <atomic>
#include <cstdint>
#include <limits>

namespace engine {

// The device's wall clock. Everything that reads "now" from the device goes through one of these,
// so that tests and the scenario runner can move the clock (`clock +S`) without touching game time.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC, as the device believes.
    virtual std::int64_t NowUnixMillis() const = 0;
    // Offset of the device's local time from UTC, in seconds (local = UTC + offset).
    virtual int LocalUtcOffsetSeconds() const = 0;
};

// The real clock, plus a shift that the scenario runner and tests may move.
class SystemDeviceClock final : public DeviceClock {
public:
    std::int64_t NowUnixMillis() const override;
    int LocalUtcOffsetSeconds() const override;
    void Shift(double seconds) { shiftMillis_ += static_cast<std::int64_t>(seconds * 1000.0); }

private:
    std::int64_t shiftMillis_ = 0;
    // The offset as last looked up, and the minute of device time it was looked up in.
    mutable std::atomic<std::int64_t> offsetMinute_{std::numeric_limits<std::int64_t>::min()};
    mutable std::atomic<int> offset_{0};
};

// A clock that stands still until told to move; for unit tests.
class ManualDeviceClock final : public DeviceClock {
public:
    explicit ManualDeviceClock(std::int64_t unixMillis = 1'767'225'600'000, int utcOffsetSeconds = 0)
        : now_(unixMillis), offset_(utcOffsetSeconds) {}
    std::int64_t NowUnixMillis() const override { return now_; }
    int LocalUtcOffsetSeconds() const override { return offset_; }
    void Set(std::int64_t unixMillis) { now_ = unixMillis; }
    void Shift(double seconds) { now_ += static_cast<std::int64_t>(seconds * 1000.0); }

private:
    std::int64_t now_;
    int offset_;
};

}  // namespace engine
