// The advert service over the local advert network, whose reports come from its own thread while
// the game's frames run: nothing waits for the network here, as nothing does in a real game.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ads/game_ads.hpp"
#include "ads/game_event_center.hpp"
#include "ads/service.hpp"
#include "ads/subscriber_data.hpp"
#include "framework/config_controller.hpp"
#include "platform/local_ad_network.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/test_services.hpp"

namespace {

// Before the engine, so that the network outlives the service that drives it.
struct LocalNetworkHolder {
    // Quick loads and short videos, every load filled.
    platform::LocalAdNetwork network{{1, 0.05, 0.5, 0.25, 7}};
};

class GameAdsOnLocalNetworkTest : protected testing_support::TestServices,
                                  protected LocalNetworkHolder,
                                  public testing_support::EngineTest {
  protected:
    static constexpr int kMaxFrames = 3000;  // fifty seconds of play: far more than anything here takes

    GameAdsOnLocalNetworkTest() {
        InstallServices(engine, GameAds::FrameworkAdverts());
        ConfigController::Build(scene(), GameConfig{});
        ads = GameAds::Build(scene(), &network, {"5be7a4c0", "zorbaLink"});
    }
    ~GameAdsOnLocalNetworkTest() override { GameEventCenter::TakeTriggerLog(); }

    // One frame of the game, then the network's clock moves on; its reports arrive whenever its
    // thread gets to them, during the next frames. A short rest between frames, as a window's
    // pacing gives: a headless frame is so quick that thousands would pass before the thread wakes.
    void Frame() {
        engine.Frame(1.0 / 60);
        network.Advance(engine.time());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Runs frames until `done` holds; false when it never did. However slowly the network's thread
    // gets its turns on a loaded machine, what it was given by then counts: the last look waits
    // for its reports to arrive, so the verdict never depends on the machine's speed.
    template <class Done>
    bool FramesUntil(Done done) {
        for (int i = 0; i < kMaxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        network.Flush();
        engine.Frame(1.0 / 60);
        return done();
    }

    GameAds* ads = nullptr;
    int completed = 0, incomplete = 0;  // the requesters' callbacks
    int completedEvents = 0, incompleteEvents = 0;
};

TEST_F(GameAdsOnLocalNetworkTest, EveryVideoIsSettledOnceOnTheMainThreadWhileTheNetworkReportsFromItsOwn) {
    GameEventCenter* center = Service::Get<GameEventCenter>();
    ASSERT_NE(center, nullptr);
    center->Subscribe(GameEventType::RewardVideoCompleted,
                      std::make_shared<AdsSubscriberData>(1, [this] { ++completedEvents; }));
    center->Subscribe(GameEventType::RewardVideoIncompleted,
                      std::make_shared<AdsSubscriberData>(1, [this] { ++incompleteEvents; }));
    // The backend listens a second after the start.
    for (int i = 0; i < 70; ++i) Frame();

    constexpr int kVideos = 24;
    for (int v = 0; v < kVideos; ++v) {
        const bool watched = v % 2 == 0;
        ASSERT_TRUE(FramesUntil([&] { return ads->IsRewardBasedVideoLoaded(); }))
            << "video " << v << " never loaded";
        const int settledBefore = completed + incomplete;
        ads->ShowRewardBasedVideo([this] { ++completed; }, [this] { ++incomplete; });
        ASSERT_EQ(network.state().showing, platform::LocalAdNetwork::Showing::Video);
        if (watched)
            ASSERT_TRUE(FramesUntil([&] { return network.state().rewardEarned; }));
        else
            Frame();  // closed while it plays
        network.Close();
        ASSERT_TRUE(FramesUntil([&] { return completed + incomplete > settledBefore; }))
            << "video " << v << " was never settled";
        // A few frames more: nothing is settled twice.
        for (int i = 0; i < 5; ++i) Frame();
        ASSERT_EQ(completed + incomplete, v + 1) << "video " << v;
        EXPECT_EQ(completed, (v + 2) / 2) << "video " << v << (watched ? " watched" : " closed early");
    }
    EXPECT_EQ(completedEvents, completed);
    EXPECT_EQ(incompleteEvents, incomplete);
}

TEST_F(GameAdsOnLocalNetworkTest, TheInterstitialComesBackAfterOneWasShownButTheGapHoldsTheNextOne) {
    ASSERT_TRUE(FramesUntil([&] { return ads->IsInterstitialLoaded(); }));
    ads->ShowInterstitial();
    EXPECT_EQ(network.state().showing, platform::LocalAdNetwork::Showing::Interstitial);
    network.Close();
    ASSERT_TRUE(FramesUntil([&] { return network.IsInterstitialReady(); }));
    EXPECT_FALSE(ads->IsInterstitialLoaded()) << "within minutes of the last one";
    ads->ShowInterstitial();
    EXPECT_EQ(network.state().interstitialsShown, 1);
}

}  // namespace
