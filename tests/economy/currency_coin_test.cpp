/*
 * Checks the big-number coin balance: when additions only wait in memory, when they are written to
 * the obscured store, and when EarningsChangeTrigger goes out. A Listener records the messages,
 * Stored() reads the saved groups and InMemory() the live object, so a test can see the two drift
 * apart and meet again. Game time drives the pacing: an unforced AddCoin saves only when more than
 * a second has passed since lastUpdateCoin. AfterRestart() restarts the services to show what
 * survived.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/economy_services.hpp"
#include "engine/runtime/broker.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/storage/obscured_store.hpp"
#include "tests/economy/big_number_helpers.hpp"
#include "tests/economy/progress_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using progress_testing::ProgressTest;

// Hears every coin announcement, as the coin label does.
struct Listener : engine::Component {
    std::vector<std::string> heard;
    // Addresses for identity checks; they own nothing and are not dereferenced here.
    std::vector<const BigWholeNumber*> objects;
    void Awake() override {
        engine().broker().Subscribe<EarningsChangeTrigger>(this, [this](const EarningsChangeTrigger& m) {
            heard.push_back(m.earnings->ToString());
            objects.push_back(m.earnings.get());
        });
    }
};

class CoinBalance : public ProgressTest {
  protected:
    // Created before the test body runs, so even the first save of a test is recorded.
    CoinBalance() { listener = scene().CreateObject("listener")->AddComponent<Listener>(); }

    // The balance as the store holds it, all digits.
    std::string Stored() {
        BigWholeNumber::Groups g{};
        // One int per group of three digits, lowest first: 5320 is coin0 = 320 and coin1 = 5. A
        // missing key reads as -1, which no valid group holds.
        for (int i = 0; i < BigWholeNumber::maxValueLength; ++i)
            g[i] = obscured->GetInt("coin" + std::to_string(i), -1);
        return DigitsOf(BigWholeNumber(g));
    }
    std::string InMemory() { return DigitsOf(*CurrencyController::GetCurCoin()); }
    // What a restart reads back.
    std::string AfterRestart() {
        RestartServices();
        return InMemory();
    }

    Listener* listener = nullptr;
};

TEST_F(CoinBalance, AFreshInstallHoldsAThousandCoins) {
    auto coin = CurrencyController::GetCurCoin();
    EXPECT_EQ(coin->ToString(), "1,000");
    // Two groups of three digits: values[0] is 0 and values[1] is 1.
    EXPECT_EQ(coin->len, 2);
    EXPECT_EQ(coin->values[1], 1);
    EXPECT_EQ(CurrencyController::GetMaxThousand(), 0);
    // {1, 1} is 1 times 1000, exactly the balance, and must be enough; {1001, 0} is one coin too
    // many.
    EXPECT_TRUE(CurrencyController::HasEnoughCoin({1, 1}));
    EXPECT_FALSE(CurrencyController::HasEnoughCoin({1001, 0}));
    EXPECT_EQ(CurrencyController::GetCurCoin(), coin) << "one balance object for the whole run";
    EXPECT_FALSE(obscured->HasKey("coin1")) << "reading writes nothing";
}

// The paced saves never lose coins: what waits in memory goes out with the next save.
TEST_F(CoinBalance, PacedAdditionsWaitInMemoryAndTheNextSaveWritesTheSum) {
    SetGameTime(5);
    CurrencyController::AddCoin({20, 0}, false);  // more than a second since the start: saves
    // 5.4 and 5.9 are within a second of the save at 5, so both additions wait: memory reaches
    // 1000 + 20 + 300 + 1000 = 2320 while the store stays at 1020.
    SetGameTime(5.4);
    CurrencyController::AddCoin({300, 0}, false);
    SetGameTime(5.9);
    CurrencyController::AddCoin({1, 1}, false);
    EXPECT_EQ(InMemory(), "2320");
    EXPECT_EQ(Stored(), "1020");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"1,020"})) << "the label was not refreshed";
    EXPECT_TRUE(CurrencyController::HasPendingCoin());

    // Forced while the time is still 5.9. The save writes the whole balance and not just this
    // addition: 2320 + 3000 = 5320.
    CurrencyController::AddCoin({3, 1}, true);
    EXPECT_EQ(Stored(), "5320");
    EXPECT_EQ(listener->heard.back(), "5,320");
    EXPECT_FALSE(CurrencyController::HasPendingCoin());
    EXPECT_EQ(AfterRestart(), "5320");
}

TEST_F(CoinBalance, AForcedAdditionSavesEvenRightAfterAnotherSave) {
    CurrencyController::AddCoin({1, 0}, true);
    // No game time passes between the two calls, so it is the force flag that lets the second one
    // save.
    CurrencyController::AddCoin({1, 0}, true);
    EXPECT_EQ(Stored(), "1002");
    EXPECT_EQ(listener->heard.size(), 2u);
}

TEST_F(CoinBalance, AWholeNumberAlwaysSavesAndPacesTheAdditionsAfterIt) {
    SetGameTime(10);
    // This overload takes no force flag. Its save moves the last-save time to 10, so the addition
    // at 10.9 comes only 0.9 seconds later and waits.
    CurrencyController::AddCoin(WholeFrom("5000000"));
    EXPECT_EQ(Stored(), "5001000");
    SetGameTime(10.9);
    CurrencyController::AddCoin({7, 0}, false);
    EXPECT_EQ(Stored(), "5001000") << "the whole-number save counts as the last save";
}

TEST_F(CoinBalance, SpendingSavesAtOnceButLeavesThePacingAlone) {
    SetGameTime(3);
    CurrencyController::AddCoin({1, 0}, false);  // saves, last save at 3
    SetGameTime(3.5);
    // 1001 - 500 = 501 is written at once, but lastUpdateCoin stays at 3. At 4.2 that is 1.2
    // seconds ago and the addition saves; had spending moved it to 3.5, only 0.7 seconds would
    // have passed and the coin would wait.
    CurrencyController::SubstractCoin({500, 0});
    EXPECT_EQ(Stored(), "501");
    SetGameTime(4.2);
    CurrencyController::AddCoin({1, 0}, false);
    EXPECT_EQ(Stored(), "502") << "more than a second since the last paced save at 3";
}

TEST_F(CoinBalance, TheBalanceMessageCarriesTheBalanceItself) {
    CurrencyController::SaveCoin();
    ASSERT_EQ(listener->objects.size(), 1u);
    // The message shares the live balance object, so a listener that keeps the pointer sees later
    // changes too.
    EXPECT_EQ(listener->objects[0], CurrencyController::GetCurCoin().get());
}

TEST_F(CoinBalance, SpendingNeverLowersTheHighestThousand) {
    // 1000 + 123456789000 = 123456790000 fills four groups, so the top index is 3. Taking away
    // 123456 million leaves 790000, whose top index is 1, yet the recorded maximum stays.
    CurrencyController::AddCoin(WholeFrom("123456789000"));
    EXPECT_EQ(CurrencyController::GetMaxThousand(), 3);
    CurrencyController::SubstractCoin({123456, 2});
    EXPECT_EQ(InMemory(), "790000");
    EXPECT_EQ(CurrencyController::GetMaxThousand(), 3);
}

TEST_F(CoinBalance, PendingCoinsAreSavedOnRequestAndNothingIsSentWithoutThem) {
    CurrencyController::SavePendingCoin();
    EXPECT_TRUE(listener->heard.empty());
    CurrencyController::AddCoin({9, 0}, false);  // at the very start of the run: waits
    EXPECT_TRUE(listener->heard.empty());
    CurrencyController::SavePendingCoin();
    EXPECT_EQ(Stored(), "1009");
    EXPECT_EQ(AfterRestart(), "1009");
}

// The frame-end pacing: income that stops arriving is saved once its second is over, not later.
TEST_F(CoinBalance, WaitingCoinsAreSavedAtTheFirstFrameEndMoreThanASecondAfterTheLastSave) {
    SetGameTime(2);
    CurrencyController::AddCoin({5, 0}, false);  // saves
    // Counting saves from here catches a needless save that would write the same value and so not
    // show in the store.
    const unsigned saves = CurrencyController::SaveCount();
    SetGameTime(2.5);
    CurrencyController::AddCoin({6, 0}, false);
    CurrencyController::SavePendingCoinIfDue();
    SetGameTime(3.0);
    CurrencyController::SavePendingCoinIfDue();  // a second exactly: still within the pace
    EXPECT_EQ(Stored(), "1005");
    EXPECT_EQ(CurrencyController::SaveCount(), saves);
    // 1.01 seconds after the save at 2, the waiting 6 coins go out: 1005 + 6 = 1011.
    SetGameTime(3.01);
    CurrencyController::SavePendingCoinIfDue();
    EXPECT_EQ(Stored(), "1011");
    EXPECT_EQ(listener->heard.back(), "1,011");
    EXPECT_EQ(CurrencyController::SaveCount(), saves + 1);
    EXPECT_EQ(CurrencyController::lastUpdateCoin, 3.01) << "it paces the next additions as AddCoin would";
    SetGameTime(9);
    CurrencyController::SavePendingCoinIfDue();  // nothing waits: no save, no message
    EXPECT_EQ(CurrencyController::SaveCount(), saves + 1);
}

TEST_F(CoinBalance, ARestartForgetsWhatWasNotSaved) {
    CurrencyController::AddCoin({9, 0}, false);
    EXPECT_EQ(AfterRestart(), "1000");
}

TEST_F(CoinBalance, StoredGroupsOutOfRangeAreKeptWithinTheirRangeWithAWarning) {
    testing_support::LogCapture log;
    // Set before InMemory() first loads the balance. 5000 is cut to 999, -3 is raised to 0, and
    // coin1, not in the store, gives the starting 1: together 1999, with one warning per corrected
    // group.
    obscured->SetInt("coin0", 5000);
    obscured->SetInt("coin2", -3);
    EXPECT_EQ(InMemory(), "1999");
    EXPECT_EQ(log.Count(spdlog::level::warn), 2);
}

// The -1 also works as a plain time: at 0 exactly one second has passed since it and the addition
// waits, at 0.02 it is 1.02 seconds and the addition saves.
struct PaceCase {
    double lastSave;  // game time of the last paced save; -1: none this run
    double now;
    bool saves;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in failure
// messages instead of dumping its bytes.
void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << "last save " << c.lastSave << ", now " << c.now;
}

// Uses WithParamInterface because CoinBalance already brings the testing::Test base; TestWithParam
// would add a second one.
class CoinPacing : public CoinBalance, public ::testing::WithParamInterface<PaceCase> {};

// One second of game time or less since the last save: the addition waits.
TEST_P(CoinPacing, AnUnforcedAdditionSavesOnlyMoreThanASecondAfterTheLastSave) {
    const PaceCase& c = GetParam();
    if (c.lastSave >= 0) {
        SetGameTime(c.lastSave);
        CurrencyController::AddCoin({1, 0}, true);
        // Set by hand so that the case rests on this exact time, whatever the forced addition left
        // there.
        CurrencyController::lastUpdateCoin = c.lastSave;
    }
    SetGameTime(c.now);
    CurrencyController::AddCoin({10, 0}, false);
    // The ten coins are in memory either way, so the store matches only if this addition was
    // written.
    EXPECT_EQ(Stored() == InMemory(), c.saves);
    // A waiting addition must leave the time alone, or steady income would keep pushing its own
    // save back.
    EXPECT_EQ(CurrencyController::lastUpdateCoin, c.saves ? c.now : c.lastSave);
}

INSTANTIATE_TEST_SUITE_P(GameTime, CoinPacing,
                         ::testing::Values(PaceCase{-1, 0, false}, PaceCase{-1, 0.02, true},
                                           PaceCase{4, 4.5, false}, PaceCase{4, 5.0, false},
                                           PaceCase{4, 5.02, true}, PaceCase{4, 400, true}));

}  // namespace
