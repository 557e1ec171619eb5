#pragma once

#include <array>
#include <string_view>

// Small shared routines of the game. The suffix table names the count of thousands in a display text.
class GameTools {
  public:
    static constexpr std::array<std::string_view, 25> thousandToChar = {
        "",   "K",  "M",  "T",  "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii",
        "jj", "kk", "ll", "mm", "nn", "oo", "pp", "qq", "rr", "ss", "tt", "uu"};

    // The suffix for a count of thousands; counts past the table keep its last suffix, so a runaway
    // amount still shows as huge rather than reading outside the table.
    static constexpr std::string_view SuffixOf(int thousand) {
        if (thousand <= 0) return thousandToChar.front();
        if (thousand >= static_cast<int>(thousandToChar.size())) return thousandToChar.back();
        return thousandToChar[static_cast<size_t>(thousand)];
    }

    // ---- Player progress: ids, stored timestamps (game_tools_progress.cpp) ----

    // A calendar date-time: 100-ns ticks since 0001-01-01 00:00 and the kind of time they count. A
    // local time counts the ticks of the local wall clock.
    enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
    struct DateTime {
        long long ticks = 0;
        DateTimeKind kind = DateTimeKind::Unspecified;
        bool operator==(const DateTime&) const = default;
    };
    static constexpr long long kTicksPerSecond = 10'000'000;
    static constexpr long long kTicksPerHour = 3600 * kTicksPerSecond;
    static constexpr long long kTicksPerDay = 24 * kTicksPerHour;
    static constexpr long long kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00
    static constexpr long long kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31, last tick

    static constexpr std::string_view LAST_ADS_BUYPLANE_TIME = "adsbuyplane";
    // Behind GetIncreamentId; back to 1 at the start of every run.
    static inline int incrementId = 1;

    // 2, 3, 4 ... in calling order within a run.
    static int GetIncreamentId();
    // Rubies granted by one rewarded video for free rubies (the constants' adrewardgem).
    static int GetAdRewardGem();

    // The trusted clock's current local time.
    static DateTime TrustedNow();
    // Stored in the obscured store as the decimal text of the binary form below.
    static void WriteTimestamp(std::string_view key, DateTime time);
    // defaultValue when nothing (or "0") is stored, or when the stored text is not a valid time.
    static DateTime ReadTimestamp(std::string_view key, DateTime defaultValue);
    // The same, for the start of a cool-down: a stored time later than `now` (a save edited, a clock
    // record lost) is stored anew as `now` and read so, so the wait is at most one period from here.
    static DateTime ReadPastTimestamp(std::string_view key, DateTime defaultValue, DateTime now);

    // The binary form: the low 62 bits hold the ticks, the top two the kind (bit 62 universal time,
    // bit 63 local time, so a local time is negative). A local time is kept as the ticks of the same
    // instant in universal time, found with the local offset from UTC given here (the trusted
    // clock's in WriteTimestamp and ReadTimestamp).
    static long long ToBinary(DateTime time, int utcOffsetSeconds);
    // False for a value that encodes no date-time (ticks beyond the year 9999).
    static bool FromBinary(long long data, int utcOffsetSeconds, DateTime& out);
};
