#include "engine/runtime/device_clock.hpp"

#include <chrono>
#include <ctime>

namespace engine {

std::int64_t MachineUnixMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int MachineUtcOffsetSeconds(std::int64_t unixMillis) {
    std::time_t t = static_cast<std::time_t>(unixMillis / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

SteppedDeviceClock::SteppedDeviceClock() {
    const std::int64_t now = MachineUnixMillis();
    startMillis_ = now - (now % 1000 + 1000) % 1000;
    offset_ = MachineUtcOffsetSeconds(startMillis_);
}

std::int64_t SystemDeviceClock::NowUnixMillis() const {
    return MachineUnixMillis() + shiftMillis_;
}

int SystemDeviceClock::LocalUtcOffsetSeconds() const {
    // Asked every physics step (the speed boost's end); looked up at most once a minute, since an
    // offset only changes at the turn of a minute (summer time) or when the device's zone is set.
    const std::int64_t now = NowUnixMillis();
    const std::int64_t minute = now / 60000 - (now % 60000 < 0 ? 1 : 0);
    std::int64_t seen = offsetMinute_.load(std::memory_order_acquire);
    if (seen == minute) return offset_.load(std::memory_order_relaxed);
    const int offset = MachineUtcOffsetSeconds(now);
    offset_.store(offset, std::memory_order_relaxed);
    offsetMinute_.store(minute, std::memory_order_release);
    return offset;
}

}  // namespace engine
