#include "engine/runtime/device_clock.hpp"

#include <chrono>
#include <ctime>

namespace engine {

std::int64_t SystemDeviceClock::NowUnixMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + shiftMillis_;
}

int SystemDeviceClock::LocalUtcOffsetSeconds() const {
    std::time_t t = static_cast<std::time_t>(NowUnixMillis() / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace engine
