// Stored timestamps. The first line of an input is the local time's offset from UTC in seconds;
// the rest is the text the obscured store holds under the timestamp's key. Whatever it holds, the
// read gives the default or a valid date-time, and a valid one written back reads the same.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "economy/economy_services.hpp"
#include "economy/game_tools.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/log.hpp"
#include "framework/c_utils.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

constexpr const char* kKey = "fuzz_time";
constexpr int kMostOffset = 14 * 3600;  // the widest time zones

std::string Describe(GameTools::DateTime t) {
    return std::to_string(t.ticks) + " kind " + std::to_string(static_cast<int>(t.kind));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::SetLogLevel("off"), true);
    (void)quiet;
    const auto [header, body] = fuzz::SplitHeader(fuzz::AsText(data, size));
    int offset = 0;
    std::from_chars(header.data(), header.data() + header.size(), offset);
    if (offset < -kMostOffset || offset > kMostOffset) offset = 0;
    // The trusted clock falls back to the device clock, whose offset is the one under test.
    engine::ManualDeviceClock clock(1'767'225'600'000, offset);
    CUtils::SetDeviceClock(&clock);

    EconomyServices::Obscured().SetString(kKey, std::string(body));
    const GameTools::DateTime never{-1, GameTools::DateTimeKind::Unspecified};
    const GameTools::DateTime read = GameTools::ReadTimestamp(kKey, never);
    if (!(read == never)) {
        if (read.ticks < 0 || read.ticks > GameTools::kMaxTicks)
            fuzz::Fail("a stored time reads as a valid date-time", Describe(read));
        GameTools::WriteTimestamp(kKey, read);
        const GameTools::DateTime again = GameTools::ReadTimestamp(kKey, never);
        if (!(again == read))
            fuzz::Fail("a time written back reads the same", Describe(read) + " then " + Describe(again));
    }
    CUtils::SetDeviceClock(nullptr);
    return 0;
}
