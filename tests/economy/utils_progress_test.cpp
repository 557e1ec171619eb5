/*
 * Checks the player's saved progress, the guide flags, the speed boost and the rule that picks how
 * a plane is paid for. The tables pair an accessor with the raw key it should use, so the shared
 * test bodies go in through Utils and then look straight into the store behind it. Two clocks take
 * part: the boost is moved by shifting the device clock, while the video offer is moved by
 * shifting the trusted clock. Boost tests also depend on order, because asking once before a write
 * is what exposes a stale remembered end time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/game_tools.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/prefs_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "tests/economy/progress_fixture.hpp"

namespace {

using progress_testing::ProgressTest;
using Quorlan::Utils;

enum class Store { Preference, Obscured };

// One saved number. The accessors take no key, so the key is written out here a second time;
// renaming it in the code alone, which would lose players' saves, then fails the test.
struct KeyCase {
    const char* key;
    Store store;
    int freshValue;
    std::function<int()> get;
    std::function<void(int)> set;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as its type. Without it a failure would show the raw bytes of the case.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.key;
}

class ProgressKeys : public ProgressTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ProgressKeys, AFreshInstallReadsTheDefaultAndASetLandsUnderItsKeyInItsStore) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(c.get(), c.freshValue);
    // The new value must differ from the default, or a setter that stored nothing would pass. For
    // pass_level_point the default 10 becomes 17.
    c.set(c.freshValue + 7);
    EXPECT_EQ(c.get(), c.freshValue + 7);
    if (c.store == Store::Obscured) {
        // The fallback of -1 cannot be mistaken for a stored value, since the smallest value
        // expected here is 0 + 7. The check on the other store proves that the number was not
        // written to both.
        EXPECT_EQ(obscured->GetInt(c.key, -1), c.freshValue + 7);
        EXPECT_FALSE(prefs->HasKey(c.key));
    } else {
        // Preferences are compared as text, so player_level with its default of 1 must be held as
        // "8".
        EXPECT_EQ(StoredText(c.key), std::to_string(c.freshValue + 7));
        EXPECT_FALSE(obscured->HasKey(c.key));
    }
}

// The key doubles as the test's name, so a new row needs a key that is unique and made of letters,
// digits and underscores; GoogleTest rejects other names.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressKeys,
    ::testing::Values(
        KeyCase{"unlocked_plane", Store::Preference, 1, Utils::GetUnlockedPlaneLevel,
                Utils::SetUnlockedPlaneLevel},
        KeyCase{"player_level", Store::Preference, 1, Utils::GetPlayerLevel, Utils::SetPlayerLevel},
        KeyCase{"e_point", Store::Preference, 0, Utils::GetXPPoint, Utils::SetXPPoint},
        KeyCase{"pass_level_point", Store::Preference, 10, Utils::GetPassLevelPoint,
                Utils::SetPassLevelPoint},
        KeyCase{"unlocked_airline", Store::Preference, 1, Utils::GetUnlockedAirlineLevel,
                Utils::SetUnlockedAirlineLevel},
        KeyCase{"num_of_places", Store::Preference, 4, Utils::GetNumOfPlaces, Utils::SetNumOfPlaces},
        KeyCase{"num_of_slot", Store::Preference, 2, Utils::GetNumOfSlot, Utils::SetNumOfSlot},
        KeyCase{"buyed_plane", Store::Preference, 0, Utils::GetBuyedPlane, Utils::SetBuyedPlane},
        KeyCase{"boss_sp_index", Store::Obscured, 0, Utils::GetBossSpriteIndex, Utils::SetBossSpriteIndex},
        KeyCase{"boss_hit_c", Store::Obscured, 0, Utils::GetBossHitCount, Utils::SetBossHitCount},
        KeyCase{"boss_hit_thres", Store::Obscured, 10, Utils::GetBossHitThreshold,
                Utils::SetBossHitThreshold}),
    [](const auto& info) { return std::string(info.param.key); });

// The setter has no argument, so a case can raise its flag but has no way to lower it.
struct FlagCase {
    const char* key;
    std::function<bool()> get;
    std::function<void()> set;
};

void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.key;
}

class GuideFlags : public ProgressTest, public ::testing::WithParamInterface<FlagCase> {};

// Setting twice shows that the setter neither toggles nor counts: the stored text is still "1"
// after the second call.
TEST_P(GuideFlags, StartClearAndCanOnlyBeSet) {
    const FlagCase& c = GetParam();
    EXPECT_FALSE(c.get());
    c.set();
    EXPECT_TRUE(c.get());
    c.set();
    EXPECT_TRUE(c.get());
    EXPECT_EQ(StoredText(c.key), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuideFlags,
    ::testing::Values(FlagCase{"merged_plane", Utils::GetMergedPlane, Utils::SetMergedPlane},
                      FlagCase{"runned_plane", Utils::GetRunnedPlane, Utils::SetRunnedPlane},
                      FlagCase{"returned_plane", Utils::GetReturnedPlane, Utils::SetReturnedPlane}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(ProgressTest, TheGuideIsDoneOnceAMonsterHasComeBack) {
    Utils::SetMergedPlane();
    Utils::SetRunnedPlane();
    // Two of the three flags are up at this point, which shows that merging and running do not
    // finish the guide by themselves.
    EXPECT_FALSE(Utils::IsGuideDone());
    Utils::SetReturnedPlane();
    EXPECT_TRUE(Utils::IsGuideDone());
}

// The comparison with the end time is strict. With the end at now + 60, a shift of 59.5 s leaves
// half a second of boost, and the next 0.5 s makes now equal to the end, which already counts as
// over.
TEST_F(ProgressTest, TheSpeedBoostRunsWhileNowIsBeforeItsEndTime) {
    EXPECT_FALSE(Utils::IsSpeedX2());
    CUtils::SetActionTime("speed_x2", CUtils::GetCurrentTime() + 60);
    EXPECT_TRUE(Utils::IsSpeedX2());
    device.Shift(59.5);
    EXPECT_TRUE(Utils::IsSpeedX2());
    device.Shift(0.5);
    EXPECT_FALSE(Utils::IsSpeedX2()) << "the end time itself is no longer boosted";
}

// The boost's end is kept in memory between physics steps; whatever writes it, the next question
// must hear it. Each case asks first (so that an end is kept), then writes, then asks again.
class BoostEndWriters;
struct BoostWrite {
    const char* name;
    bool runningBefore;  // a boost of a minute runs before the write
    // The fixture is passed in so that a case can call Restart on it. A forward declaration is
    // enough for that, because the signature only names a reference.
    std::function<void(BoostEndWriters&)> write;
    bool runningAfter;
};

void PrintTo(const BoostWrite& c, std::ostream* os) {
    *os << c.name;
}

class BoostEndWriters : public ProgressTest, public ::testing::WithParamInterface<BoostWrite> {
  public:
    // The stored key behind the speed boost action. Cases that go around SetActionTime write or
    // delete this key directly, so it must match the one SetActionTime uses.
    static constexpr const char* kKey = "speed_x2_time";
    // Computed at the moment of the call, so a lambda in the table gets an end relative to the
    // clock of its own test and not to when the table was built.
    static double InAMinute() { return CUtils::GetCurrentTime() + 60; }
    // A save the last run wrote, read by a new run: the store itself changes, then the restart.
    void Restart(const std::function<void(engine::PreferenceStore&)>& lastRun) {
        // The change goes directly to the preference store, past CPlayerPrefs, so nothing in the
        // running services is told of it. It has to come before the restart, which is what makes
        // the new run read it.
        lastRun(*prefs);
        RestartServices();
    }
};

TEST_P(BoostEndWriters, TheBoostFollowsItsEndAtOnce) {
    const BoostWrite& c = GetParam();
    if (c.runningBefore) CUtils::SetActionTime(Utils::SPEED_X2, InAMinute());
    // An assertion and not an expectation: if the starting state were wrong, the answer after the
    // write would prove nothing.
    ASSERT_EQ(Utils::IsSpeedX2(), c.runningBefore);
    c.write(*this);
    EXPECT_EQ(Utils::IsSpeedX2(), c.runningAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoostEndWriters,
    ::testing::Values(
        BoostWrite{
            "bought_or_watched", false,
            [](BoostEndWriters&) { CUtils::SetActionTime(Utils::SPEED_X2, BoostEndWriters::InAMinute()); },
            true},
        BoostWrite{
            "ended_by_a_past_end", true,
            [](BoostEndWriters&) { CUtils::SetActionTime(Utils::SPEED_X2, CUtils::GetCurrentTime() - 1); },
            false},
        BoostWrite{"stored_as_a_double", false,
                   [](BoostEndWriters&) {
                       CPlayerPrefs::SetDouble(BoostEndWriters::kKey, BoostEndWriters::InAMinute());
                   },
                   true},
        BoostWrite{"deleted", true, [](BoostEndWriters&) { CPlayerPrefs::DeleteKey(BoostEndWriters::kKey); },
                   false},
        BoostWrite{"everything_deleted", true, [](BoostEndWriters&) { CPlayerPrefs::DeleteAll(); }, false},
        // A save written by the last run, read by a new one.
        BoostWrite{"restored_at_a_restart", false,
                   [](BoostEndWriters& t) {
                       // The store is handed text, so the end is first put in the form
                       // CPlayerPrefs uses for doubles. Capturing it by reference below is sound
                       // because Restart runs the lambda before it returns.
                       const std::string end = CPlayerPrefs::DoubleToString(BoostEndWriters::InAMinute());
                       t.Restart([&](engine::PreferenceStore& prefs) {
                           prefs.SetString(BoostEndWriters::kKey, end);
                       });
                   },
                   true},
        BoostWrite{"gone_after_a_restart", true,
                   [](BoostEndWriters& t) {
                       t.Restart(
                           [](engine::PreferenceStore& prefs) { prefs.DeleteKey(BoostEndWriters::kKey); });
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The index counts from zero while the unlocked level counts from one. With level 5, index 4 is
// the newest tier and costs rubies, index 2 lies two below it and is offered for a video, and
// index 3 between them is neither.
struct CurrencyCase {
    int unlocked;
    int index;
    bool ruby;
    bool adsNeverBought;  // the video offer with no video purchase yet
};

void PrintTo(const CurrencyCase& c, std::ostream* os) {
    *os << "unlocked " << c.unlocked << ", index " << c.index;
}

class WhichCurrency : public ProgressTest, public ::testing::WithParamInterface<CurrencyCase> {};

// The rows at the low end guard the first tier: at level 1, index 0 is the newest yet not sold for
// rubies, and at level 3 it is two below yet not offered for a video.
TEST_P(WhichCurrency, TheNewestTierIsSoldForRubiesAndTheOneTwoBelowForAVideo) {
    const CurrencyCase& c = GetParam();
    Utils::SetUnlockedPlaneLevel(c.unlocked);
    EXPECT_EQ(Utils::UseRubyToBuyPlane(c.index), c.ruby);
    EXPECT_EQ(Utils::UseAdsToBuyPlane(c.index), c.adsNeverBought);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhichCurrency,
    ::testing::Values(CurrencyCase{1, 0, false, false}, CurrencyCase{5, 0, false, false},
                      CurrencyCase{5, 4, true, false}, CurrencyCase{5, 2, false, true},
                      CurrencyCase{5, 3, false, false}, CurrencyCase{5, 1, false, false},
                      CurrencyCase{3, 0, false, false},  // tier 1 is never had for a video
                      CurrencyCase{2, 1, true, false}, CurrencyCase{4, 1, false, true},
                      CurrencyCase{12, 11, true, false}, CurrencyCase{12, 9, false, true}));

struct VideoCase {
    double hoursAgo;
    bool open;
};

void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.hoursAgo << " h ago";
}

class VideoPurchase : public ProgressTest, public ::testing::WithParamInterface<VideoCase> {
  protected:
    // With level 5 unlocked, index 2 is the tier on video offer (two below index 4), which is why
    // the tests of this fixture ask about index 2.
    void SetUp() override { Utils::SetUnlockedPlaneLevel(5); }
};

// Whole hours of the whole span count: 4 h 59 min is still 4.
TEST_P(VideoPurchase, OpensAgainOnceMoreThanFourWholeHoursHavePassed) {
    // The purchase is stamped first and the clock moved afterwards, so the shift is exactly the
    // age of the purchase.
    GameTools::WriteTimestamp(GameTools::LAST_ADS_BUYPLANE_TIME, GameTools::TrustedNow());
    trusted.ShiftHours(GetParam().hoursAgo);
    EXPECT_EQ(Utils::UseAdsToBuyPlane(2), GetParam().open);
}

// 4.99 h counts as 4 whole hours, which is not more than four, while 5 opens the offer. 28 h is
// one day and 4 hours, so it catches code that reads the hours part instead of the total. At -6
// the purchase lies in the future and the offer stays closed.
INSTANTIATE_TEST_SUITE_P(Hours, VideoPurchase,
                         ::testing::Values(VideoCase{0, false}, VideoCase{3, false}, VideoCase{4.99, false},
                                           VideoCase{5, true}, VideoCase{28, true}, VideoCase{24 * 400, true},
                                           VideoCase{-6, false}));

// TEST_F reuses the fixture for its setup without a parameter, so GetParam must not be called in
// this test or the two after it.
TEST_F(VideoPurchase, GoesByTheTrustedClockNotTheDeviceClock) {
    GameTools::WriteTimestamp(GameTools::LAST_ADS_BUYPLANE_TIME, GameTools::TrustedNow());
    // Ten hours on the device clock would be well past the four-hour limit, so the offer staying
    // closed shows that this clock is not consulted.
    device.Shift(10 * 3600);
    EXPECT_FALSE(Utils::UseAdsToBuyPlane(2));
    trusted.ShiftHours(6);
    EXPECT_TRUE(Utils::UseAdsToBuyPlane(2));
}

// A purchase stored far ahead of now (a save edited, a clock record lost) closes the offer for one
// period from now, never until that time comes.
TEST_F(VideoPurchase, APurchaseStoredFarAheadClosesTheOfferForOnePeriodAtMost) {
    GameTools::DateTime ahead = GameTools::TrustedNow();
    // The LL suffix makes the whole product 64-bit; 3000 years of 365 days is 1,095,000 days,
    // whose ticks would not fit in 32 bits.
    ahead.ticks += 3000LL * 365 * GameTools::kTicksPerDay;
    GameTools::WriteTimestamp(GameTools::LAST_ADS_BUYPLANE_TIME, ahead);
    // This first question matters to the test: the waiting period is measured from about now, so
    // five hours later the offer is open although the time written lay some 3000 years ahead.
    EXPECT_FALSE(Utils::UseAdsToBuyPlane(2));
    trusted.ShiftHours(5);
    EXPECT_TRUE(Utils::UseAdsToBuyPlane(2));
}

TEST_F(VideoPurchase, SurvivesAMoveToAnotherTimeZone) {
    GameTools::WriteTimestamp(GameTools::LAST_ADS_BUYPLANE_TIME, GameTools::TrustedNow());
    // If stamps were compared by wall clock, the move would add nine hours to the three that pass,
    // and twelve would wrongly open the offer.
    trusted.offsetSeconds += 9 * 3600;  // the same instant, nine hours ahead on the wall clock
    trusted.ShiftHours(3);
    EXPECT_FALSE(Utils::UseAdsToBuyPlane(2)) << "three hours since the purchase, wherever the player is";
}

}  // namespace
