/*
 * Checks how a date and time becomes one 64-bit number and then text in the obscured store, and
 * how it is read back. The first tests call the pure conversion with known values and explicit UTC
 * offsets; the later ones go through the trusted clock and the store, where text that can't be
 * used must yield the caller's default. Local times are saved as instants, so the offset is taken
 * off on writing and added again on reading. The last test covers the run-wide id counter.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/economy_services.hpp"
#include "economy/game_tools.hpp"
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/prefs_store.hpp"
#include "tests/economy/progress_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using progress_testing::ProgressTest;
using DateTime = GameTools::DateTime;
using Kind = GameTools::DateTimeKind;

constexpr long long kJan2026Ticks = 639'028'224'000'000'000;  // 2026-01-01 00:00
constexpr long long kHour = GameTools::kTicksPerHour;

// The expected number is written out and not computed, so an error shared by encoding and decoding
// can't cancel itself.
struct BinaryCase {
    const char* name;
    DateTime time;
    int utcOffsetSeconds;
    long long binary;  // worked out by hand from the layout: kind in the top two bits
};

void PrintTo(const BinaryCase& c, std::ostream* os) {
    *os << c.name;
}

class TimestampBinary : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(TimestampBinary, EncodesAndDecodesTheKnownValue) {
    const BinaryCase& c = GetParam();
    // Both directions use the same offset; a different reader's zone has its own test below.
    EXPECT_EQ(GameTools::ToBinary(c.time, c.utcOffsetSeconds), c.binary);
    DateTime back;
    ASSERT_TRUE(GameTools::FromBinary(c.binary, c.utcOffsetSeconds, back));
    EXPECT_EQ(back, c.time);
}

// Kind sits above the 62 bits of ticks: none for unspecified, bit 62 for UTC, bit 63 for local,
// which makes the number negative. The universal case passes an offset of 7200 that must change
// nothing. Both local cases name the same instant, 00:00 UTC, so 03:00 at UTC+3 and 19:00 at UTC-5
// share one number.
INSTANTIATE_TEST_SUITE_P(
    Layout, TimestampBinary,
    ::testing::Values(
        BinaryCase{"unspecified", {kJan2026Ticks, Kind::Unspecified}, 0, kJan2026Ticks},
        BinaryCase{"universal", {kJan2026Ticks, Kind::Utc}, 7200, 5'250'714'242'427'387'904},
        // Local 03:00 at UTC+3 is the instant 00:00 UTC, with bit 63 set.
        BinaryCase{"local", {kJan2026Ticks + 3 * kHour, Kind::Local}, 3 * 3600, -8'584'343'812'854'775'808},
        BinaryCase{"local west of UTC",
                   {kJan2026Ticks - 5 * kHour, Kind::Local},
                   -5 * 3600,
                   -8'584'343'812'854'775'808},
        // Midnight of year 1 east of UTC lies before the first universal tick: it wraps below the
        // 62-bit ceiling.
        BinaryCase{"local before year 1 in UTC", {0, Kind::Local}, 3 * 3600, -4'611'686'126'427'387'904},
        BinaryCase{"last tick",
                   {GameTools::kMaxTicks, Kind::Utc},
                   0,
                   GameTools::kMaxTicks | 0x4000'0000'0000'0000LL}),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores, so the spaces in the case names
        // are replaced.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(TimestampBinaryRead, ALocalTimeIsReadBackInTheReadersZone) {
    // Written as 03:00 at UTC+3, stored as 00:00 UTC, and so read as 01:00 at UTC+1.
    const long long stored = GameTools::ToBinary({kJan2026Ticks + 3 * kHour, Kind::Local}, 3 * 3600);
    DateTime back;
    ASSERT_TRUE(GameTools::FromBinary(stored, 1 * 3600, back));
    EXPECT_EQ(back, (DateTime{kJan2026Ticks + 1 * kHour, Kind::Local})) << "the same instant at UTC+1";
}

TEST(TimestampBinaryRead, TicksBeyondTheLastDayEncodeNoTime) {
    DateTime back;
    // The first tick past the limit, once unspecified and once with the UTC bit: the range check
    // must look at the ticks without the kind bits.
    EXPECT_FALSE(GameTools::FromBinary(GameTools::kMaxTicks + 1, 0, back));
    EXPECT_FALSE(GameTools::FromBinary((GameTools::kMaxTicks + 1) | 0x4000'0000'0000'0000LL, 0, back));
}

class Timestamps : public ProgressTest {};

TEST_F(Timestamps, AreStoredInTheObscuredStoreAsDecimalText) {
    trusted.offsetSeconds = 3 * 3600;
    const DateTime now = GameTools::TrustedNow();
    // The fixture's trusted clock stands at 2026-01-01 00:00 UTC, so an offset of three hours
    // reads 03:00 local.
    EXPECT_EQ(now, (DateTime{kJan2026Ticks + 3 * kHour, Kind::Local}));
    GameTools::WriteTimestamp(GameTools::LAST_ADS_BUYPLANE_TIME, now);
    // The same number as the local case in the table above, in signed decimal.
    EXPECT_EQ(obscured->GetString("adsbuyplane"), "-8584343812854775808");
    EXPECT_EQ(GameTools::ReadTimestamp("adsbuyplane", {}), now);
    EXPECT_FALSE(prefs->HasKey("adsbuyplane"));
}

TEST_F(Timestamps, NothingOrZeroStoredReadsTheDefault) {
    const DateTime fallback{12345, Kind::Utc};
    EXPECT_EQ(GameTools::ReadTimestamp("adsbuyplane", fallback), fallback);
    // A stored zero counts as nothing stored, although as a number it would decode to the very
    // first tick.
    obscured->SetString("adsbuyplane", "0");
    EXPECT_EQ(GameTools::ReadTimestamp("adsbuyplane", fallback), fallback);
}

TEST_F(Timestamps, TextThatIsNoTimeReadsTheDefaultWithAWarning) {
    testing_support::LogCapture log;
    const DateTime fallback{12345, Kind::Utc};
    // Among these are a trailing letter, a leading space, a number too large for 64 bits, and one
    // that parses but lies one tick past the last valid time.
    for (const char* text : {"", "12x", " 5", "99999999999999999999", "3155378976000000000"}) {
        obscured->SetString("adsbuyplane", text);
        EXPECT_EQ(GameTools::ReadTimestamp("adsbuyplane", fallback), fallback) << '"' << text << '"';
    }
    // One warning for each text, so no rejected value passes silently.
    EXPECT_EQ(log.Count(spdlog::level::warn), 5);
}

TEST_F(Timestamps, IdsCountFromTwoInEveryRun) {
    EXPECT_EQ(GameTools::GetIncreamentId(), 2);
    EXPECT_EQ(GameTools::GetIncreamentId(), 3);
    EXPECT_EQ(GameTools::GetIncreamentId(), 4);
    // The counter lives in the run and not in the save, so ids must not be used to recognise
    // anything across restarts.
    RestartServices();  // a new run
    EXPECT_EQ(GameTools::GetIncreamentId(), 2);
}

}  // namespace
