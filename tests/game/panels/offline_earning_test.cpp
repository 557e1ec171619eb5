#include "game/panels/offline_earning.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/game_ads.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/economy_services.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "engine/storage/obscured_store.hpp"
#include "framework/c_utils.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/fake_ad_network.hpp"
#include "tests/support/home_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using game::OfflineEarning;
using Strings = std::vector<std::string>;

// Before the engine, so that the network outlives the advert service that drives it.
struct NetworkHolder {
    testing_support::FakeAdNetwork network;
};

BigWholeNumber Whole(const std::string& digits) {
    return *OfflineEarning::FromDigits(digits);
}

class OfflineEarningTest : protected NetworkHolder, public testing_support::HomeTest {
  protected:
    static constexpr int kTriplePrice = 10;

    OfflineEarningTest() {
        Quorlan::Utils::SetReturnedPlane();  // the guide is done
        configs->constantConfigData.offlineearningpercentage = 10;
        configs->constantConfigData.multipleofflineearningprice = kTriplePrice;
    }

    // The battle earns `perSecond` coins a second from now on, whatever flies.
    void SetRate(const std::string& perSecond) { *home().slotManager->EarningPerSec() = Whole(perSecond); }
    // The app goes to the background for `seconds` of the device clock and comes back.
    void Away(double seconds) {
        engine.Pause(true);
        device.Shift(seconds);
        engine.Pause(false);
        Frames(1);
    }
    // The game is ended (closed when `quit`, killed otherwise) and, `seconds` later, started again.
    void Relaunch(double seconds, bool quit = true) {
        if (quit) engine.Quit();
        RestartServices();
        device.Shift(seconds);
        StartHome();
    }
    void StartAdverts() {
        GameAds::Build(*engine.scene(), &network, {"5be7a4c0", "zorbaLink"});
        Seconds(1.1);  // the network's handlers are set
        network.videoAvailable = true;
    }

    OfflineEarning& offer() const { return *home().offlineEarning; }
    bool Shown() const { return home().offEarning->IsShown(); }
    std::string Offered() const { return OfflineEarning::ToDigits(offer().offlineEarning); }
    static std::string Coins() { return OfflineEarning::ToDigits(*CurrencyController::GetCurCoin()); }
    static float Rubies() { return CurrencyController::GetBalance(CurrencyController::kRuby); }
    static std::optional<std::string> Kept() {
        const std::optional<BigWholeNumber> kept = OfflineEarning::KeptOffer();
        return kept ? std::optional(OfflineEarning::ToDigits(*kept)) : std::nullopt;
    }
    engine::UIButton& Button(const std::string& name) {
        return *engine.scene()->Find(game::kButtonPrefix + name)->GetComponent<engine::UIButton>();
    }
    // A finger on the button, once the panel has come to rest.
    void TapButton(const std::string& name) {
        Seconds(0.4);
        testing_support::TapOn(engine, Button(name));
    }
};

// ---- when the panel comes ----

struct Absence {
    const char* name;
    double seconds;
    const char* rate;
    const char* offered;  // nullptr: no panel
};

class AbsenceTest : public OfflineEarningTest, public ::testing::WithParamInterface<Absence> {};

TEST_P(AbsenceTest, OffersTheRatesShareForEveryWholeSecondFromAMinuteOn) {
    const Absence& a = GetParam();
    StartHome();
    SetRate(a.rate);
    Away(a.seconds);
    if (!a.offered) {
        EXPECT_FALSE(Shown());
        EXPECT_EQ(Kept(), std::nullopt);
        return;
    }
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Offered(), a.offered);
    EXPECT_EQ(Kept(), a.offered);
    EXPECT_EQ(offer().valueTxt->Text(), offer().offlineEarning.ToString());
}

INSTANTIATE_TEST_SUITE_P(
    Returns, AbsenceTest,
    ::testing::Values(Absence{"just_short_of_a_minute", 59.9, "1000", nullptr},
                      Absence{"a_minute", 60, "1000", "6000"}, Absence{"an_hour", 3600, "1000", "360000"},
                      Absence{"nothing_flying", 3600, "0", nullptr},
                      // No cap: three days, and thirty, all count (in single precision, as the
                      // share of the rate is figured: 0.1 times the seconds, a hair short).
                      Absence{"three_days", 3 * 86400, "1000", "25919998"},
                      Absence{"a_month_at_a_big_rate", 30 * 86400, "5000000000", "1295999872000000"},
                      // A clock set back: a negative absence offers nothing.
                      Absence{"clock_set_back", -7200, "1000", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineEarningTest, AFirstStartWithMonstersFlyingOffersNothing) {
    StartHome();
    Put(0, MonsterOfTier(1))->StartFly();
    Frames(1);              // the frame's end writes the board
    Relaunch(3600, false);  // killed: never paused, never quit, so no time was stamped
    Seconds(1);
    ASSERT_TRUE(home().slotManager->EarningPerSec()->IsBiggerThanZero());
    EXPECT_FALSE(Shown());
}

TEST_F(OfflineEarningTest, AtStartTheOfferWaitsForTheRestoredFlyersAndCountsThem) {
    StartHome();
    Put(0, MonsterOfTier(1))->StartFly();
    Put(1, MonsterOfTier(1))->StartFly();
    const BigWholeNumber rate = *home().slotManager->EarningPerSec();
    Relaunch(3600);
    Seconds(0.9);
    EXPECT_FALSE(Shown()) << "the second flyer leaves half a second after the first; the check after it";
    Seconds(0.2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Offered(), OfflineEarning::ToDigits(rate.Multiply(360)));
}

// ---- taking it ----

enum class Way { Claim, Rubies, Video };

struct Taking {
    const char* name;
    Way way;
    const char* gained;
    float rubiesLeft;
};

class TakingTest : public OfflineEarningTest, public ::testing::WithParamInterface<Taking> {
  protected:
    const char* ButtonOf(Way way) {
        return way == Way::Claim ? "offline-claim" : way == Way::Rubies ? "offline-x3" : "offline-x2";
    }
    void FinishVideo() {
        network.Reward();
        network.CloseVideo();
        Frames(1);
    }
};

TEST_P(TakingTest, PaysItsShareOnceAndEndsTheOffer) {
    const Taking& t = GetParam();
    CurrencyController::SetBalance(CurrencyController::kRuby, 20);
    StartHome();
    StartAdverts();
    SetRate("1000");
    Away(3600);
    ASSERT_EQ(Offered(), "360000");
    const BigWholeNumber before = *CurrencyController::GetCurCoin();

    // Twice in one frame, as two fingers would: the second finds the offer taken.
    engine::UIButton& button = Button(ButtonOf(t.way));
    button.Click();
    button.Click();
    if (t.way == Way::Video) {
        EXPECT_TRUE(Shown()) << "the video pays, not the press";
        FinishVideo();
        FinishVideo();  // a second video's reward is not this offer's
    }
    BigWholeNumber want = before;
    want.Add(Whole(t.gained));
    EXPECT_EQ(Coins(), OfflineEarning::ToDigits(want));
    EXPECT_FLOAT_EQ(Rubies(), t.rubiesLeft);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Kept(), std::nullopt);

    // Every button pressed while the panel shrinks away, and a late video: nothing more.
    for (const char* name : {"offline-claim", "offline-x3", "offline-x2"}) Button(name).Click();
    FinishVideo();
    Seconds(1);
    EXPECT_EQ(Coins(), OfflineEarning::ToDigits(want));
    EXPECT_FLOAT_EQ(Rubies(), t.rubiesLeft);

    // And nothing is offered again for the same absence.
    Relaunch(10);
    Seconds(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Coins(), OfflineEarning::ToDigits(want));
}

INSTANTIATE_TEST_SUITE_P(ThreeWays, TakingTest,
                         ::testing::Values(Taking{"claim", Way::Claim, "360000", 20},
                                           Taking{"triple_for_rubies", Way::Rubies, "1080000", 10},
                                           Taking{"double_for_a_video", Way::Video, "720000", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineEarningTest, TheBackKeyClaims) {
    StartHome();
    SetRate("1000");
    Away(60);
    Seconds(0.4);
    engine.input().QueueKeyDown(engine::Key::Back);
    Frames(1);
    EXPECT_EQ(Coins(), "7000");  // the thousand of a fresh install and the offer's six
    EXPECT_FALSE(Shown());
}

struct Refusal {
    const char* name;
    float rubies;
    bool videoLoaded;
    const char* button;
    bool closeVideoEarly;
    const char* toast;
};

class RefusalTest : public OfflineEarningTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, SaysWhyAndTheOfferStaysToBeTaken) {
    const Refusal& r = GetParam();
    CurrencyController::SetBalance(CurrencyController::kRuby, r.rubies);
    StartHome();
    StartAdverts();
    network.videoAvailable = r.videoLoaded;
    SetRate("1000");
    Away(3600);
    TakeSounds();
    TakeToasts();
    TapButton(r.button);
    if (r.closeVideoEarly) {
        network.CloseVideo();
        Frames(1);
    }
    EXPECT_EQ(TakeToasts(), Strings{r.toast});
    EXPECT_EQ(TakeSounds(), Strings{"Buy"});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Coins(), "1000");
    EXPECT_FLOAT_EQ(Rubies(), r.rubies);
    EXPECT_EQ(Kept(), "360000");

    TapButton("offline-claim");
    EXPECT_EQ(Coins(), "361000");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(Refusal{"too_few_rubies", 9, true, "offline-x3", false, "Not enough rubies!"},
                      Refusal{"no_video_loaded", 0, false, "offline-x2", false,
                              "Ad is not available at the moment"},
                      Refusal{"video_closed_early", 0, true, "offline-x2", true, "Video wasn't finished."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- an offer is never lost ----

TEST_F(OfflineEarningTest, AnUntakenOfferOutlivesPausesAndQuitsAndGrowsWithEachAbsence) {
    StartHome();
    SetRate("1000");
    Away(3600);
    ASSERT_EQ(Offered(), "360000");

    Away(1800);  // the screen locked before the claim
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Offered(), "540000");
    EXPECT_EQ(offer().valueTxt->Text(), "540,000");

    Away(30);  // too short to add anything, but the offer is still there
    EXPECT_EQ(Offered(), "540000");

    Relaunch(7200);  // closed, and back with nothing flying: the kept offer alone
    Seconds(0.1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Offered(), "540000");

    TapButton("offline-claim");
    EXPECT_EQ(Coins(), "541000");
    EXPECT_EQ(Kept(), std::nullopt);
}

TEST_F(OfflineEarningTest, AnAbsenceCountedIntoTheOfferIsNotCountedAgainAfterAKill) {
    StartHome();
    Put(0, MonsterOfTier(1))->StartFly();
    const BigWholeNumber rate = *home().slotManager->EarningPerSec();
    Away(3600);
    ASSERT_EQ(Offered(), OfflineEarning::ToDigits(rate.Multiply(360)));

    Relaunch(600, false);  // killed with the offer open: no quit stamps the time
    Seconds(0.6);
    ASSERT_TRUE(Shown());
    BigWholeNumber want = rate.Multiply(360);
    want.Add(rate.Multiply(60));  // the ten minutes since, not the hour again
    EXPECT_EQ(Offered(), OfflineEarning::ToDigits(want));
}

TEST_F(OfflineEarningTest, AKeptOfferThatCannotBeReadIsLeftAsItIsAndOffersNothing) {
    EconomyServices::Obscured().SetString(OfflineEarning::OFFER_KEY, "12x");
    testing_support::LogCapture log;
    StartHome();
    Away(30);
    EXPECT_FALSE(Shown());
    EXPECT_NE(log.Text().find("The kept offline offer cannot be read"), std::string::npos);
    EXPECT_EQ(EconomyServices::Obscured().GetString(OfflineEarning::OFFER_KEY, ""), "12x");
}

// ---- the stored form ----

struct DigitsCase {
    const char* text;
    const char* read;  // nullptr: refused
};

class DigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(DigitsTest, ReadsPlainDigitsAndRefusesTheRest) {
    const std::optional<BigWholeNumber> n = OfflineEarning::FromDigits(GetParam().text);
    if (!GetParam().read) {
        EXPECT_EQ(n, std::nullopt);
        return;
    }
    ASSERT_NE(n, std::nullopt);
    EXPECT_EQ(OfflineEarning::ToDigits(*n), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Texts, DigitsTest,
                         ::testing::Values(DigitsCase{"0", "0"}, DigitsCase{"360000", "360000"},
                                           DigitsCase{"1000001", "1000001"}, DigitsCase{"000042", "42"},
                                           DigitsCase{"999999999999999999999999999999999999999999999",
                                                      "999999999999999999999999999999999999999999999"},
                                           DigitsCase{"1000000000000000000000000000000000000000000000",
                                                      nullptr},
                                           DigitsCase{"", nullptr}, DigitsCase{"-5", nullptr},
                                           DigitsCase{"12 3", nullptr}, DigitsCase{"1e9", nullptr}));

}  // namespace
