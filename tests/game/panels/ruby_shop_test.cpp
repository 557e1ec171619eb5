#include "game/panels/ruby_shop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_mediation_backend.hpp"
#include "ads/game_ads.hpp"
#include "ads/game_event_center.hpp"
#include "ads/rewarded_video_button.hpp"
#include "economy/currency_controller.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_utils.hpp"
#include "framework/config_controller.hpp"
#include "framework/timer_text.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/fake_ad_network.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Strings = std::vector<std::string>;

// Before the home scene's engine, so that the network outlives the service that drives it.
struct NetworkHolder {
    testing_support::FakeAdNetwork network;
};

// The home scene with the advert service over a fake network that has a video, and an offer
// that sleeps 300 s after each reward; the shipped tables pay 5 rubies a video.
class RubyShopTest : protected NetworkHolder, public testing_support::HomeTest {
  protected:
    static constexpr int kPeriod = 300;

    RubyShopTest() {
        StartHome();
        GameConfig config;
        config.rewardedVideoPeriod = kPeriod;
        config.rewardedVideoAmount = 5;
        ConfigController::Build(*engine.scene(), config);
        ads = GameAds::Build(*engine.scene(), &network, {"5be7a4c0", "zorbaLink"});
        Seconds(AdsMediationBackend::kHandlersDelay + 0.1);
        network.videoAvailable = true;
        shop = home().rubyShop->GetComponent<game::RubyShop>();
        TakeToasts();
    }
    ~RubyShopTest() override { GameEventCenter::TakeTriggerLog(); }

    void Open() {
        home().ShowRubyShop();
        Seconds(0.5);
    }
    void TapWatch() {
        ASSERT_TRUE(shop->offerGroup->activeInHierarchy());
        testing_support::TapOn(engine, *shop->watchButton->button);
    }
    void Finish() {
        network.Reward();
        network.CloseVideo();
        Frames(2);
    }
    bool Sleeping() const {
        return shop->countdownGroup->activeInHierarchy() && !shop->offerGroup->activeSelf();
    }
    std::string Countdown() const { return shop->countdown->text->text; }
    static float Rubies() { return CurrencyController::GetBalance(CurrencyController::kRuby); }

    GameAds* ads = nullptr;
    game::RubyShop* shop = nullptr;
};

TEST_F(RubyShopTest, AVideoWatchedFromTheShopPaysItsRubiesAndTheOfferSleepsWithACountdown) {
    ASSERT_NE(shop, nullptr);
    Open();
    EXPECT_EQ(shop->rewardValueText->text, "5");
    EXPECT_EQ(shop->watchButton->gameObject()->name, "Button.ruby-shop-watch");
    EXPECT_FALSE(Sleeping());

    TapWatch();
    EXPECT_EQ(network.TakeCalls().back(), "ShowRewardedVideo RewardedVideo");
    Finish();
    EXPECT_EQ(TakeToasts(), Strings{"You got 5 free rubies"});
    EXPECT_EQ(Rubies(), 5);
    EXPECT_TRUE(Sleeping());
    EXPECT_EQ(Countdown(), "05:00");
    Seconds(1);
    EXPECT_EQ(Countdown(), "04:59");
}

TEST_F(RubyShopTest, TheCountdownAlwaysTellsTheTimeLeftByTheStoredRewardTime) {
    Open();
    TapWatch();
    Finish();
    home().CloseRubyShop();
    Seconds(1);
    device.Shift(100);  // the panel is shut meanwhile: nothing of it ticks
    Open();
    EXPECT_EQ(Countdown(), "03:20");

    engine.Pause(true);
    device.Shift(100);
    engine.Pause(false);
    Frames(1);
    EXPECT_EQ(Countdown(), "01:40");

    // A countdown that ends early (the device clock held still) starts again from the time left.
    Seconds(101);
    EXPECT_TRUE(Sleeping());
    EXPECT_EQ(Countdown(), "01:40");

    // Once the period is over, the end of the countdown brings the button back.
    device.Shift(100);
    Seconds(101);
    EXPECT_FALSE(Sleeping());
    EXPECT_TRUE(shop->offerGroup->activeInHierarchy());
}

TEST_F(RubyShopTest, AVideoWatchedForAnotherPurposePaysNoRubiesAndStartsNoCountdown) {
    Open();
    int otherRewards = 0;
    ads->ShowRewardBasedVideo([&] { ++otherRewards; }, nullptr);  // a shop monster, a speed boost
    Finish();
    EXPECT_EQ(otherRewards, 1);
    EXPECT_EQ(Rubies(), 0);
    EXPECT_EQ(TakeToasts(), Strings{});
    EXPECT_FALSE(Sleeping());
    EXPECT_EQ(CUtils::GetActionTime(RewardedVideoButton::ACTION_NAME), 0);
}

TEST_F(RubyShopTest, AVideoClosedEarlyLeavesTheOfferAwake) {
    Open();
    TapWatch();
    network.CloseVideo();
    Frames(2);
    EXPECT_EQ(TakeToasts(), Strings{"Video wasn't finished."});
    EXPECT_EQ(Rubies(), 0);
    EXPECT_FALSE(Sleeping());
}

}  // namespace
