/*
 * Checks that an open ServicesScope sends the static entry points of the economy and framework to
 * the stores, clocks, engine and adverts it was given, and that closing it takes them off again.
 * One scope may be open at a time, and each new one begins a run whose coin balance is read from
 * the stores. The fixture owns the services and hands them out through Ours(), so a test can look
 * into the stores before, during and after a scope.
 */
#include "economy/services_scope.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "economy/currency_controller.hpp"
#include "economy/economy_services.hpp"
#include "economy/utils.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "framework/framework_hooks.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/test_services.hpp"

namespace {

// Our own stores, clocks and engine, installed by scopes the tests open and close themselves.
class ServicesScopeTest : protected testing_support::TestServices, public testing_support::EngineTest {
  protected:
    // The device clock is one hour ahead of UTC and the second clock is shifted by five hours, so
    // a time read back shows which of the two it came from.
    ServicesScopeTest() : TestServices(testing_support::kJan2026, 3600) { trusted.ShiftHours(5); }

    // The scope works on the fixture's own objects, and the advert callback captures this, so they
    // have to outlive it; scopes local to a test body do end first.
    Services Ours(std::optional<PrefsCipherSettings> cipher = std::nullopt) {
        return Services{.prefs = *prefs,
                        .obscured = *obscured,
                        .deviceClock = device,
                        .trustedClock = trusted,
                        .engine = engine,
                        .cipher = cipher,
                        .adverts = {[] { return true; }, [this] { ++interstitials; }}};
    }

    int interstitials = 0;
};

TEST_F(ServicesScopeTest, WhileOpenEverythingGoesThroughOursAndOnceClosedNothingDoes) {
    testing_support::LogCapture log;
    // Held in an optional so that reset() can close the scope halfway through the test.
    std::optional<ServicesScope> scope(std::in_place, Ours());
    EXPECT_TRUE(ServicesScope::Active());
    EXPECT_TRUE(CPlayerPrefs::IsRijndaelOn()) << "the cipher is on before anything is stored";
    CPlayerPrefs::SetInt("player_level", 3);
    EXPECT_NE(prefs->GetString("player_level"), "") << "stored as cipher text";
    Quorlan::Utils::SetBossHitCount(4);
    EXPECT_EQ(obscured->GetInt("boss_hit_c"), 4);
    // Local time in seconds: the clock's milliseconds divided by 1000, plus the device's offset of
    // 3600.
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTime(), testing_support::kJan2026 / 1000.0 + 3600);
    EXPECT_EQ(EconomyServices::Trusted().NowUnixMillis(), trusted.millis);
    EXPECT_EQ(EconomyServices::Broker(), &engine.broker());
    FrameworkHooks::ShowInterstitial();
    EXPECT_EQ(interstitials, 1);

    scope.reset();
    EXPECT_FALSE(ServicesScope::Active());
    EXPECT_FALSE(CPlayerPrefs::IsRijndaelOn());
    EXPECT_EQ(EconomyServices::Broker(), nullptr);
    // The hook stays callable with no scope open; it just no longer reaches the fixture's counter.
    FrameworkHooks::ShowInterstitial();
    EXPECT_EQ(interstitials, 1) << "the hook went with the scope";
    // Whatever is written now lands in the stand-ins, never in the stores of the closed scope.
    CPlayerPrefs::SetInt("after", 1);
    Quorlan::Utils::SetBossHitCount(9);
    EXPECT_FALSE(prefs->HasKey("after"));
    EXPECT_EQ(obscured->GetInt("boss_hit_c"), 4);
    EXPECT_NE(EconomyServices::Trusted().NowUnixMillis(), trusted.millis);
}

TEST_F(ServicesScopeTest, ASecondScopeAtOnceIsRefusedAndTheFirstKeepsItsServices) {
    ServicesScope first(Ours());
    auto otherPrefs = engine::MakeMemoryPreferenceStore();
    auto otherObscured = engine::MakeMemoryObscuredStore();
    Services second{.prefs = *otherPrefs,
                    .obscured = *otherObscured,
                    .deviceClock = device,
                    .trustedClock = trusted,
                    .engine = engine,
                    .cipher = std::nullopt,
                    .adverts = {}};
    // The braces matter: as a statement, ServicesScope(second) would declare a new variable called
    // second instead of building a scope from it.
    EXPECT_THROW(ServicesScope{second}, std::logic_error);
    CPlayerPrefs::SetInt("num_of_places", 5);
    CurrencyController::SaveCoin();
    EXPECT_TRUE(prefs->HasKey("num_of_places"));
    // The starting 1,000 coins are saved as coin0 = 0 and coin1 = 1. The default of 0 would show
    // up here if the save had gone to the other store.
    EXPECT_EQ(obscured->GetInt("coin1", 0), 1);
    // The refused scope must not switch off the cipher that the first one turned on.
    EXPECT_TRUE(CPlayerPrefs::IsRijndaelOn());
    EXPECT_FALSE(otherPrefs->HasKey("num_of_places"));
}

// The settings a scope is given are the ones values are encrypted with (the text below is what
// these settings make of 1234 under "coins"); without any, the shipped ones serve.
TEST_F(ServicesScopeTest, EncryptsWithTheCipherSettingsItIsGiven) {
    PrefsCipherSettings small;
    small.salt = 12345;
    for (std::uint8_t i = 0; i < 13; ++i) small.derivationSalt[i] = static_cast<std::uint8_t>(i + 1);
    small.iterations = 10;
    {
        // The block closes this scope before the next one opens, as a second one at the same time
        // would throw.
        ServicesScope scope(Ours(small));
        CPlayerPrefs::SetInt("coins", 1234);
        EXPECT_EQ(prefs->GetString("coins"), "u8Ung8AS8EL9qvzGMAi95A==");
    }
    const auto shipped = LoadGameConfigFile(DefaultGameConfigPath());
    ASSERT_TRUE(shipped);
    ServicesScope scope(Ours(shipped->prefsCipher));
    // Overwrites the text left by the first scope under the same key. A different text for the
    // same key and value shows that the settings took effect, and reading 1234 back shows that
    // these settings also decrypt what they wrote.
    CPlayerPrefs::SetInt("coins", 1234);
    EXPECT_NE(prefs->GetString("coins"), "u8Ung8AS8EL9qvzGMAi95A==");
    EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 1234);
}

// Every scope begins a run: what the last one held in memory is read afresh from the stores.
TEST_F(ServicesScopeTest, EachScopeReadsTheCoinBalanceAfresh) {
    {
        ServicesScope scope(Ours());
        // Forced, so that 1,005 is in the store as coin0 = 5 and coin1 = 1 before the scope
        // closes.
        CurrencyController::AddCoin(BigPartNumber(5, 0), true);
        EXPECT_EQ(CurrencyController::GetCurCoin()->ToString(), "1,005");
    }
    // Only the lowest group changes and coin1 keeps its 1, so the next run must read 1,042; 1,005
    // would mean the last run's balance was still in use.
    obscured->SetInt("coin0", 42);  // changed while no run was going on
    ServicesScope scope(Ours());
    EXPECT_EQ(CurrencyController::GetCurCoin()->ToString(), "1,042");
}

}  // namespace
