/*
 * Exercises the speed boost from its dialog to the home scene's button and the music, with a fake
 * advert network and recorded usage events. The state they share is one stored end time: purchases
 * and finished videos push it forward, and the timer, bar and button show its distance from the
 * current time. Running frames does not move the device clock here, so exact times can be expected
 * after waits, and device.Shift is what makes a boost run down. Toasts and usage events pile up
 * until taken, so each check also clears the record for the next.
 */
#include "game/panels/speed_x2_dialog.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ads_mediation_backend.hpp"
#include "ads/game_ads.hpp"
#include "ads/game_event_center.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_utils.hpp"
#include "framework/music.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/speed_button.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/fake_ad_network.hpp"
#include "tests/support/fake_analytics.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Strings = std::vector<std::string>;
using CC = CurrencyController;

// Before the services and the engine, so that both outlive what reaches them.
struct Doubles {
    testing_support::FakeAdNetwork network;
    testing_support::FakeAnalytics usage;
};

// The home scene with the advert service over a fake network, its video not loaded yet, and the
// usage events recorded.
class SpeedTest : protected Doubles, public testing_support::HomeTest {
  protected:
    // The fake has to be in place before the services restart, and the services before the scene
    // starts. What the start itself reports is thrown away at the end.
    SpeedTest() {
        analytics = &usage;
        RestartServices();
        StartHome();
        ads = GameAds::Build(*engine.scene(), &network, {"5be7a4c0", "zorbaLink"});
        Seconds(AdsMediationBackend::kHandlersDelay + 0.1);
        dialog = home().speedX2Dialog->GetComponent<game::SpeedX2Dialog>();
        engine::GameObject* b = engine.scene()->Find("Button.speed");
        // Left null when the scene has no such object, so a test that uses the button asserts it
        // first.
        button = b ? b->GetComponent<game::SpeedButton>() : nullptr;
        price = GameConfigs::intance->constantConfigData.doublespeedprice;
        TakeToasts();
        usage.Take();
    }
    ~SpeedTest() override { GameEventCenter::TakeTriggerLog(); }

    void Open() {
        home().ShowSpeedX2Dialog();
        Seconds(0.5);
    }
    // Stores a moment, not a length: 100 means an end 100 s after the current time, and a negative
    // value gives a boost that has already ended.
    void SetLeft(double seconds) {
        CUtils::SetActionTime(Quorlan::Utils::SPEED_X2, CUtils::GetCurrentTime() + seconds);
    }
    static float Left() { return game::SpeedX2Dialog::TimeLeft(); }
    static float Rubies() { return CC::GetBalance(CC::kRuby); }
    // Two taps within one frame.
    void DoubleTap(const engine::UIButton& b) {
        const engine::Rect r = b.CanvasRect();
        const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        for (int i = 0; i < 2; ++i) {
            engine.input().QueuePointerDown(at);
            engine.input().QueuePointerUp(at);
        }
        // A single frame has to handle both queued taps; with more frames between them this would
        // be two ordinary taps.
        Frames(1);
    }

    GameAds* ads = nullptr;
    game::SpeedX2Dialog* dialog = nullptr;
    game::SpeedButton* button = nullptr;
    int price = 0;
};

// The seconds left go in; the timer's text and the bar's width are what the dialog must then show.
struct Shown {
    double left;
    std::string timer;
    float bar;
};

class SpeedTimerTest : public SpeedTest, public ::testing::WithParamInterface<Shown> {};

TEST_P(SpeedTimerTest, TheTimerAndTheBarShowTheTimeLeft) {
    SetLeft(GetParam().left);
    Open();
    EXPECT_EQ(dialog->timer->text, GetParam().timer);
    EXPECT_FLOAT_EQ(dialog->progress->size.x, GetParam().bar);
    EXPECT_FLOAT_EQ(dialog->progress->size.y, 39);
}

// The bar is 485 wide at 960 s, so 120 s gives 120 / 960 * 485 = 60.625, and longer times stay at
// 485. Fractions of a second are cut off, so 59.9 reads 00:59. 5000 s is 83 min 20 s, shown as
// 23:20 without its hour. A past end time reads as zero.
INSTANTIATE_TEST_SUITE_P(Cases, SpeedTimerTest,
                         ::testing::Values(Shown{0, "00:00", 0}, Shown{-50, "00:00", 0},
                                           Shown{120, "02:00", 60.625f},
                                           Shown{59.9, "00:59", 59.9f / 960 * 485},
                                           Shown{220, "03:40", 220.0f / 960 * 485}, Shown{960, "16:00", 485},
                                           Shown{5000, "23:20", 485},
                                           // Hours are not shown: 61 min 5 s reads as 01:05.
                                           Shown{3665, "01:05", 485}));

TEST_F(SpeedTest, RubiesBuyTwoMinutesMoreOncePerTapAndTheBoostRunsOn) {
    ASSERT_NE(dialog, nullptr);
    ASSERT_GT(price, 0);
    // Three prices for two purchases: the third stays in hand, so the clicks on the closing panel
    // cannot fail merely for want of rubies.
    CC::CreditBalance(CC::kRuby, static_cast<float>(3 * price));
    SetLeft(100);
    Open();
    EXPECT_EQ(dialog->COST, price);
    EXPECT_EQ(dialog->priceTxt->text, std::to_string(price));

    // A double tap that lands in one frame is one purchase.
    DoubleTap(*dialog->buyButton);
    // 100 s left plus one purchase of 120 s; a second charge would have given 340.
    EXPECT_FLOAT_EQ(Left(), 220);
    EXPECT_EQ(dialog->timer->text, "03:40");
    EXPECT_FLOAT_EQ(Rubies(), 2.0f * price);
    EXPECT_EQ(usage.Take(), Strings{"x2Speed BuySpeedX2 1"});

    // No cap: every purchase adds its two minutes.
    testing_support::TapOn(engine, *dialog->buyButton);
    EXPECT_FLOAT_EQ(Left(), 340);
    EXPECT_FLOAT_EQ(Rubies(), 1.0f * price);

    // The end time is a moment: the clock moving on shortens what is left, back lengthens it.
    device.Shift(40);
    Frames(1);
    EXPECT_EQ(dialog->timer->text, "05:00");
    device.Shift(-100);
    Frames(1);
    EXPECT_EQ(dialog->timer->text, "06:40");

    // While the panel leaves, its buttons buy nothing.
    network.videoAvailable = true;
    network.calls.clear();
    TakeToasts();
    home().CloseDialog();
    dialog->buyButton->Click();
    dialog->watchButton->Click();
    EXPECT_FLOAT_EQ(Rubies(), 1.0f * price);
    EXPECT_FLOAT_EQ(Left(), 400);
    // This one event belongs to the second purchase above, whose record had not been taken yet;
    // the clicks after the close add none.
    EXPECT_EQ(usage.Take(), (Strings{"x2Speed BuySpeedX2 1"}));
    EXPECT_TRUE(network.calls.empty());
    EXPECT_TRUE(TakeToasts().empty());
}

TEST_F(SpeedTest, TooFewRubiesBuyNothing) {
    // One ruby short, the nearest balance that must still be refused.
    CC::CreditBalance(CC::kRuby, static_cast<float>(price - 1));
    Open();
    testing_support::TapOn(engine, *dialog->buyButton);
    EXPECT_EQ(TakeToasts(), Strings{"Not enough rubies!"});
    EXPECT_FLOAT_EQ(Rubies(), static_cast<float>(price - 1));
    EXPECT_EQ(Left(), 0);
    EXPECT_EQ(dialog->timer->text, "00:00");
    EXPECT_EQ(usage.Take(), Strings{});
}

TEST_F(SpeedTest, AFinishedVideoAddsABoostAndAnUnfinishedOneNothing) {
    Open();
    testing_support::TapOn(engine, *dialog->watchButton);
    EXPECT_EQ(TakeToasts(), Strings{"Ad is not available at the moment"});
    EXPECT_EQ(usage.Take(), Strings{});

    network.videoAvailable = true;
    testing_support::TapOn(engine, *dialog->watchButton);
    // Closed without a reward, so no time is added. The usage event is still expected, as it marks
    // the request for a video and not its payment.
    network.CloseVideo();
    Frames(2);
    EXPECT_EQ(Left(), 0);
    EXPECT_EQ(usage.Take(), Strings{"x2Speed OnWatchAdsClicked 1"});

    // Two taps in one frame ask for one video, and its end pays one boost.
    network.calls.clear();
    DoubleTap(*dialog->watchButton);
    EXPECT_EQ(usage.Take(), Strings{"x2Speed OnWatchAdsClicked 1"});
    EXPECT_EQ(std::count(network.calls.begin(), network.calls.end(), "ShowRewardedVideo RewardedVideo"), 1);
    EXPECT_FALSE(Quorlan::Utils::IsSpeedX2());
    network.Reward();
    network.CloseVideo();
    Frames(2);
    EXPECT_TRUE(Quorlan::Utils::IsSpeedX2()) << "a watched boost runs at once";
    EXPECT_FLOAT_EQ(Left(), 120);
    EXPECT_EQ(dialog->timer->text, "02:00");
    EXPECT_FLOAT_EQ(dialog->progress->size.x, 60.625f);
    EXPECT_EQ(Rubies(), 0);
}

TEST_F(SpeedTest, TheButtonShowsTheTimeWhileTheBoostRunsAndTheMusicFollows) {
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->speedIcon->activeSelf());
    EXPECT_EQ(button->speedTimeTxt->text, "");

    // Exactly one price, so the purchase also shows that a balance equal to the price is enough.
    CC::CreditBalance(CC::kRuby, static_cast<float>(price));
    Open();
    ASSERT_FALSE(Quorlan::Utils::IsSpeedX2());
    testing_support::TapOn(engine, *dialog->buyButton);
    EXPECT_TRUE(Quorlan::Utils::IsSpeedX2()) << "a bought boost runs at once";
    Seconds(1);  // the battle slots notice at their next physics step; the music fades over
    EXPECT_FALSE(button->speedIcon->activeSelf());
    EXPECT_EQ(button->speedTimeTxt->text, "02:00");
    EXPECT_EQ(Music::instance->currentType, Music::Type::SpeedX2);
    // 120 s less 65 s leaves 55 s.
    device.Shift(65);
    Frames(2);
    EXPECT_EQ(button->speedTimeTxt->text, "00:55");

    // 125 s have now gone by in all, 5 s past the end, so the icon and the main music must return.
    device.Shift(60);
    Seconds(1);
    EXPECT_TRUE(button->speedIcon->activeSelf());
    EXPECT_EQ(button->speedTimeTxt->text, "");
    EXPECT_EQ(Music::instance->currentType, Music::Type::MainMusic);
}

}  // namespace
