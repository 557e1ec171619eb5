#pragma once
#include <atomic>
#include <cmath>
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

// The clock of one run of the game: it reads the machine's time once, when it is made (to the whole
// second), and from then on moves only when told, by each frame's time step (Advance) and by
// deliberate shifts (a scenario's `clock +S`, the window catching up with the machine). A run that
// steps it the same way reads the same times, however fast or loaded the machine is. Starting on a
// whole second keeps the stored times' arithmetic the same to the bit, whatever second that is.
class SteppedDeviceClock final : public DeviceClock {
  public:
    // Starts at the machine's time now, with the local zone's offset now.
    SteppedDeviceClock();
    SteppedDeviceClock(std::int64_t startUnixMillis, int utcOffsetSeconds)
        : startMillis_(startUnixMillis), offset_(utcOffsetSeconds) {}

    std::int64_t NowUnixMillis() const override {
        return startMillis_ + shiftMillis_ + static_cast<std::int64_t>(std::llround(elapsed_ * 1000.0));
    }
    int LocalUtcOffsetSeconds() const override { return offset_; }

    // A frame of `seconds` has run.
    void Advance(double seconds) { elapsed_ += seconds; }
    // The clock jumps by `seconds` (either way) without any frame running.
    void Shift(double seconds) { shiftMillis_ += static_cast<std::int64_t>(std::llround(seconds * 1000.0)); }
    void ShiftMillis(std::int64_t millis) { shiftMillis_ += millis; }
    // The device's zone changed (summer time began, say).
    void SetLocalUtcOffset(int seconds) { offset_ = seconds; }
    double elapsed() const { return elapsed_; }

  private:
    std::int64_t startMillis_;
    std::int64_t shiftMillis_ = 0;
    double elapsed_ = 0;  // seconds of frames run
    int offset_;
};

// The machine's time now, in milliseconds since 1970, and its zone's offset at that time.
std::int64_t MachineUnixMillis();
int MachineUtcOffsetSeconds(std::int64_t unixMillis);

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
