#pragma once
#include <cstdint>

#include "engine/runtime/device_clock.hpp"

namespace engine {

// A wall clock that the player cannot wind back by changing the device's date: cool-downs that must
// resist clock changes read "now" here instead of from the device clock.
class TrustedClock {
  public:
    virtual ~TrustedClock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC, corrected against changes of the device clock.
    virtual std::int64_t NowUnixMillis() = 0;
    // Offset of the local time from UTC, in seconds (local = UTC + offset).
    virtual int LocalUtcOffsetSeconds() = 0;
    // A reading this clock handed out before, recorded elsewhere (in the save): the clock never
    // reads earlier than it again. A clock that keeps no state of its own ignores it.
    virtual void SeenAtLeast(std::int64_t /*unixMillis*/) {}
};

// The device's own time taken as trusted, where nothing better is available; over a
// ManualDeviceClock it is the trusted clock of unit tests.
class DeviceTrustedClock final : public TrustedClock {
  public:
    explicit DeviceTrustedClock(const DeviceClock& device) : device_(device) {}
    std::int64_t NowUnixMillis() override { return device_.NowUnixMillis(); }
    int LocalUtcOffsetSeconds() override { return device_.LocalUtcOffsetSeconds(); }

  private:
    const DeviceClock& device_;
};

}  // namespace engine
