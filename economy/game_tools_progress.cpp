/*
 * Counts ids, looks up the video reward and keeps date-times in the obscured store as decimal
 * text. WriteTimestamp goes through ToBinary and ReadTimestamp back through FromBinary, each with
 * the trusted clock's offset at that moment. A local time is therefore stored as an instant and,
 * after a change of offset, still compares correctly with TrustedNow. ReadPastTimestamp joins
 * reading and writing for cool-down starts.
 */
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "economy/config_rows.hpp"
#include "economy/economy_services.hpp"
#include "economy/game_configs.hpp"
#include "economy/game_tools.hpp"
#include "engine/runtime/log.hpp"
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/trusted_clock.hpp"

namespace {

constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
constexpr std::uint64_t kUtcMask = 0x4000'0000'0000'0000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
// One past the largest count the 62 tick bits hold; a local time just after year 1 whose universal
// instant falls before it wraps around below this.
constexpr long long kTicksCeiling = 0x4000'0000'0000'0000LL;

long long OffsetTicks(int utcOffsetSeconds) {
    return static_cast<long long>(utcOffsetSeconds) * GameTools::kTicksPerSecond;
}

}  // namespace

int GameTools::GetIncreamentId() {
    return ++incrementId;
}

int GameTools::GetAdRewardGem() {
    if (!GameConfigs::intance) {
        engine::Log().error("video rewards: the tables are not loaded");
        return 0;
    }
    return GameConfigs::intance->constantConfigData.adrewardgem;
}

GameTools::DateTime GameTools::TrustedNow() {
    engine::TrustedClock& clock = EconomyServices::Trusted();
    const long long localMillis =
        clock.NowUnixMillis() + static_cast<long long>(clock.LocalUtcOffsetSeconds()) * 1000;
    // One millisecond is 10,000 ticks: Unix time 0 at an offset of 3600 s gives 36,000,000,000
    // ticks past the epoch constant, 01:00 local time.
    return {kUnixEpochTicks + localMillis * (kTicksPerSecond / 1000), DateTimeKind::Local};
}

long long GameTools::ToBinary(DateTime time, int utcOffsetSeconds) {
    const auto ticks = static_cast<std::uint64_t>(time.ticks) & kTicksMask;
    switch (time.kind) {
        case DateTimeKind::Unspecified:
            return static_cast<long long>(ticks);
        case DateTimeKind::Utc:
            return static_cast<long long>(ticks | kUtcMask);
        case DateTimeKind::Local:
            break;
    }
    long long utc = time.ticks - OffsetTicks(utcOffsetSeconds);
    // Local 01:00 on the first day at +2 h is -36,000,000,000 ticks in universal time. Adding 2^62
    // keeps that inside the tick bits; a negative value would set bit 62 as well.
    if (utc < 0) utc += kTicksCeiling;
    return static_cast<long long>(static_cast<std::uint64_t>(utc) | kLocalMask);
}

bool GameTools::FromBinary(long long data, int utcOffsetSeconds, DateTime& out) {
    const auto bits = static_cast<std::uint64_t>(data);
    auto ticks = static_cast<long long>(bits & kTicksMask);
    if ((bits & kLocalMask) == 0) {
        if (ticks > kMaxTicks) return false;
        out = {ticks, (bits & kUtcMask) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified};
        return true;
    }
    // kMaxTicks lies far below this last day under the ceiling, so such a count is a wrapped
    // instant and becomes negative again before the offset is added.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    ticks += OffsetTicks(utcOffsetSeconds);
    // Still negative if the offset has shrunk since writing: -1 h read at offset 0 becomes 23:00
    // of the first day.
    if (ticks < 0) ticks += kTicksPerDay;
    if (ticks < 0 || ticks > kMaxTicks) return false;
    out = {ticks, DateTimeKind::Local};
    return true;
}

void GameTools::WriteTimestamp(std::string_view key, DateTime time) {
    const int offset = EconomyServices::Trusted().LocalUtcOffsetSeconds();
    EconomyServices::Obscured().SetString(std::string(key), std::to_string(ToBinary(time, offset)));
}

GameTools::DateTime GameTools::ReadTimestamp(std::string_view key, DateTime defaultValue) {
    const std::string k(key);
    const std::string text = EconomyServices::Obscured().GetString(k, "0");
    long long data = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, data);
    // The whole text must be one number: "12x" stops before the end, and a number too large for 64
    // bits sets ec. A leading minus passes, as local times need.
    if (text.empty() || ec != std::errc() || ptr != end) {
        engine::Log().warn("timestamps: the value under \"{}\" is not a number; taking it as never", k);
        return defaultValue;
    }
    if (data == 0) return defaultValue;
    DateTime time;
    if (!FromBinary(data, EconomyServices::Trusted().LocalUtcOffsetSeconds(), time)) {
        engine::Log().warn("timestamps: the value under \"{}\" is no valid time; taking it as never", k);
        return defaultValue;
    }
    return time;
}

GameTools::DateTime GameTools::ReadPastTimestamp(std::string_view key, DateTime defaultValue, DateTime now) {
    const DateTime time = ReadTimestamp(key, defaultValue);
    // Only ticks are compared, so now must be of the same kind as the stored time. A defaultValue
    // later than now is also replaced and stored.
    if (time.ticks <= now.ticks) return time;
    // Stamped anew, so that the period runs from here instead of starting over at every look.
    WriteTimestamp(key, now);
    return now;
}
