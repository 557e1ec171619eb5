/*
 * Drives the advert view against a local network and a real engine, with the network's clock moved
 * by hand. Each test changes the network, draws a frame and then looks at which objects are active
 * or what the countdown says; taps go the other way, from engine input through the view to the
 * network's state. A change made on the network shows only after a frame has been drawn.
 */
#include "platform/house_advert_view.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/ad_network.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/scene.hpp"
#include "platform/local_ad_network.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using platform::HouseAdvertView;
using platform::LocalAdNetwork;

// The network before the engine: the view reads it until the end.
struct HouseAdvertViewTest : ::testing::Test {
    // Every load finds an advert and takes 1 s; a video lasts 15 s.
    LocalAdNetwork network{{1, 1, 1, 15, 7}};
    engine::Engine engine{nullptr, nullptr};
    HouseAdvertView* view = nullptr;

    HouseAdvertViewTest() {
        engine.RegisterScene(0, "Test", [](engine::Scene&) {});
        engine.LoadScene(0);
        // The scene has to be loaded first, because the view is built into it.
        view = HouseAdvertView::Build(*engine.scene(), network);
        network.Init("key");
        network.LoadBanner(engine::BannerSize::Standard, engine::BannerPosition::Bottom);
        network.LoadInterstitial();
    }
    // The network's clock at `t`, then a frame drawn.
    void At(double t) {
        // The clock moves before the frame, so the frame draws the state at `t`.
        network.Advance(t);
        engine.Frame(1.0 / 60);
    }
};

TEST_F(HouseAdvertViewTest, ShowsTheBannerOnlyOnceLoadedAndDisplayed) {
    // Asked for before the load is done; the network keeps the wish and the banner appears at 1 s
    // without another call.
    network.DisplayBanner();
    At(0.5);
    EXPECT_FALSE(view->banner->activeSelf()) << "still loading";
    At(1);
    EXPECT_TRUE(view->banner->activeSelf());
    network.HideBanner();
    At(2);
    EXPECT_FALSE(view->banner->activeSelf());
}

// Between adverts the view looks at the network only when it says that something may have changed:
// after frames in which nothing did, each change still shows in the next frame.
TEST_F(HouseAdvertViewTest, AfterQuietFramesTheBannerStillFollowsEveryChange) {
    network.DisplayBanner();
    // Eight frames from 1 to 2.75, with the banner loaded from the first of them on.
    for (double t = 1; t < 3; t += 0.25) At(t);
    ASSERT_TRUE(view->banner->activeSelf());
    network.DestroyBanner();
    At(3);
    EXPECT_FALSE(view->banner->activeSelf());
    // The new load starts at 3 and ends at 4, so 3.5 is still too early.
    network.LoadBanner(engine::BannerSize::Standard, engine::BannerPosition::Bottom);
    network.DisplayBanner();
    At(3.5);
    EXPECT_FALSE(view->banner->activeSelf()) << "loading again";
    At(4);
    EXPECT_TRUE(view->banner->activeSelf());
    network.ShowInterstitial("Interstitial");
    // The clock stands still; the frame alone brings up the advert.
    At(4);
    EXPECT_TRUE(view->advert->activeSelf());
}

TEST_F(HouseAdvertViewTest, AVideoCountsDownToItsRewardAndItsCrossClosesItWhileTheBackdropKeepsTheTap) {
    At(1);
    EXPECT_FALSE(view->advert->activeSelf());
    network.ShowRewardedVideo("RewardedVideo");
    At(1);
    ASSERT_TRUE(view->advert->activeSelf());
    EXPECT_EQ(view->countdown->text, "Reward in 15 s");
    // 7.5 of the 15 s have passed, and the 7.5 left are shown as 8.
    At(8.5);
    EXPECT_EQ(view->countdown->text, "Reward in 8 s");

    // A tap beside the cross lands on the advert and closes nothing.
    const engine::Rect cross = view->closeButton->CanvasRect();
    engine.input().QueuePointerDown({cross.x - 200, cross.y + 300});
    // Press and release each get their own frame, so the engine sees a whole tap.
    engine.Frame(1.0 / 60);
    engine.input().QueuePointerUp({cross.x - 200, cross.y + 300});
    engine.Frame(1.0 / 60);
    EXPECT_EQ(network.state().showing, LocalAdNetwork::Showing::Video);

    // Shown at 1, the 15 s video is over at 16.
    At(16);
    EXPECT_EQ(view->countdown->text, "Reward earned! Close the advert to collect it");
    testing_support::TapOn(engine, *view->closeButton);
    EXPECT_EQ(network.state().showing, LocalAdNetwork::Showing::None);
    At(16.5);
    EXPECT_FALSE(view->advert->activeSelf());
}

TEST_F(HouseAdvertViewTest, AnInterstitialCanBeClosedAtOnce) {
    At(1);
    network.ShowInterstitial("Interstitial");
    At(1);
    EXPECT_EQ(view->countdown->text, "Close the advert to play on");
    // The clock has not moved since the advert was shown, so no waiting time stands before the
    // close.
    testing_support::TapOn(engine, *view->closeButton);
    EXPECT_EQ(network.state().showing, LocalAdNetwork::Showing::None);
    EXPECT_EQ(network.state().interstitialsShown, 1);
}

}  // namespace
