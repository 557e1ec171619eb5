/*
 * Checks the float balances that CurrencyController keeps per currency index: crediting, debiting,
 * the running totals, the change signal and indexes outside 0 to 2. The tests start on the empty
 * stores of ProgressTest, and the fixture's own connection counts signals, so a silent change can
 * be told from an announced one. The last test works on the signal directly and pins down what
 * happens when a callback connects or disconnects others during a notification.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "engine/storage/prefs_store.hpp"
#include "tests/economy/progress_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using progress_testing::ProgressTest;
constexpr int kRuby = CurrencyController::kRuby;

class FloatBalances : public ProgressTest {
  protected:
    int notified = 0;
    // Must stay declared after notified, which its callback writes: members are destroyed in
    // reverse order, so the connection goes before the counter.
    engine::ScopedConnection counting = CurrencyController::onBalanceChanged.Connect([this] { ++notified; });
};

TEST_F(FloatBalances, AFreshInstallHasNothingOfAnyCurrency) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CurrencyController::GetBalance(i), 0.0f) << CurrencyController::CURRENCIES[i];
        EXPECT_EQ(CurrencyController::GetTotalEarning(i), 0.0f);
    }
    EXPECT_EQ(CurrencyController::CURRENCIES, (std::array<std::string, 3>{"coin", "speed", "ruby"}));
}

TEST_F(FloatBalances, CreditsRaiseTheBalanceAndItsTotalButDebitsOnlyTheBalance) {
    CurrencyController::CreditBalance(kRuby, 3);
    CurrencyController::CreditBalance(kRuby, 3);
    EXPECT_EQ(StoredText("ruby"), "6");
    EXPECT_EQ(StoredText("total_ruby"), "6");
    EXPECT_TRUE(CurrencyController::DebitBalance(kRuby, 2));
    EXPECT_EQ(CurrencyController::GetBalance(kRuby), 4.0f);
    EXPECT_EQ(CurrencyController::GetTotalEarning(kRuby), 6.0f);
    // Two credits and one successful debit, one signal for each.
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(CurrencyController::GetBalance(CurrencyController::kSpeed), 0.0f)
        << "other currencies untouched";
}

TEST_F(FloatBalances, AShortDebitChangesNothingAndTellsNobody) {
    CurrencyController::SetBalance(kRuby, 4);
    EXPECT_EQ(notified, 0) << "setting a balance is silent";
    EXPECT_FALSE(CurrencyController::DebitBalance(kRuby, 5));
    EXPECT_EQ(CurrencyController::GetBalance(kRuby), 4.0f);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(CurrencyController::DebitBalance(kRuby, 4)) << "exactly the balance";
    EXPECT_EQ(CurrencyController::GetBalance(kRuby), 0.0f);
    EXPECT_EQ(notified, 1);
}

TEST_F(FloatBalances, TheFloatCoinIsApartFromTheCoinBalance) {
    CurrencyController::CreditBalance(CurrencyController::kCoin, 2.5f);
    EXPECT_EQ(CurrencyController::GetBalance(CurrencyController::kCoin), 2.5f);
    EXPECT_EQ(CurrencyController::GetCurCoin()->ToString(), "1,000");
}

TEST_F(FloatBalances, ACurrencyThatDoesNotExistReadsNothingAndChangesNothing) {
    testing_support::LogCapture log;
    EXPECT_EQ(CurrencyController::GetBalance(3), 0.0f);
    EXPECT_EQ(CurrencyController::GetTotalEarning(-1), 0.0f);
    CurrencyController::CreditBalance(7, 1);
    // Any zero balance would cover a debit of 0, so it is the index that makes this fail.
    EXPECT_FALSE(CurrencyController::DebitBalance(3, 0));
    EXPECT_EQ(notified, 0);
    // One error for each of the four calls: 3, -1, 7 and 3 all lie outside 0 to 2.
    EXPECT_EQ(log.Count(spdlog::level::err), 4);
}

TEST_F(FloatBalances, ACallbackRemovedDuringANotificationIsSkippedAndOneAddedWaitsForTheNext) {
    engine::Signal<>& signal = CurrencyController::onBalanceChanged;
    int added = 0;
    int removed = 0;
    engine::ScopedConnection addedOne;
    engine::ScopedConnection removedOne;
    const engine::ScopedConnection changer = signal.Connect([&] {
        removedOne.Disconnect();
        // Without the connected() check the second credit would connect a replacement, and added
        // would not reach 1.
        if (!addedOne.connected()) addedOne = signal.Connect([&] { ++added; });
    });
    // Connected after changer, which therefore runs first and cuts this one off before its turn in
    // the same notification.
    removedOne = signal.Connect([&] { ++removed; });
    CurrencyController::CreditBalance(kRuby, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(added, 0);
    CurrencyController::CreditBalance(kRuby, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(notified, 2);
}

}  // namespace
