/*
 * Tests a simulated advert network on a clock that the tests move by hand, so loads, retries and
 * videos lasting many seconds are checked without waiting. The network reports through handlers
 * that run on its own thread and write names into a list guarded by a mutex. A typical check acts
 * on the network, flushes it so that pending reports have arrived, then takes the list and
 * compares names and order. The handlers refer to that list, so the fixture takes them back before
 * the list goes away.
 */
#include "platform/local_ad_network.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::LocalAdNetwork;
using Names = std::vector<std::string>;

// Writes down every report of the network, and on which thread it came.
struct Reports {
    // Guards both lists: the network's thread appends to them while the test's thread reads.
    std::mutex mutex;
    Names names;
    std::vector<std::thread::id> threads;

    void Add(const std::string& name) {
        std::lock_guard lock(mutex);
        names.push_back(name);
        threads.push_back(std::this_thread::get_id());
    }
    // Empties both lists, so each call returns only the reports since the last one. A test that
    // needs the thread ids has to read them before calling this.
    Names Take() {
        std::lock_guard lock(mutex);
        threads.clear();
        return std::exchange(names, {});
    }
};

// The handlers capture `r` by reference, so it must outlive their use by the network. Load error
// codes, the availability flag and the reward's placement become part of the written name, which
// lets a plain list comparison check them too.
engine::AdNetworkHandlers HandlersFor(Reports& r) {
    engine::AdNetworkHandlers h;
    h.bannerLoaded = [&r] { r.Add("bannerLoaded"); };
    h.bannerLoadFailed = [&r](const engine::AdError& e) {
        r.Add("bannerLoadFailed " + std::to_string(e.code));
    };
    h.interstitialReady = [&r] { r.Add("interstitialReady"); };
    h.interstitialLoadFailed = [&r](const engine::AdError& e) {
        r.Add("interstitialLoadFailed " + std::to_string(e.code));
    };
    h.interstitialShowSucceeded = [&r] { r.Add("interstitialShowSucceeded"); };
    h.interstitialShowFailed = [&r](const engine::AdError&) { r.Add("interstitialShowFailed"); };
    h.interstitialOpened = [&r] { r.Add("interstitialOpened"); };
    h.interstitialClosed = [&r] { r.Add("interstitialClosed"); };
    h.rewardedVideoOpened = [&r] { r.Add("rewardedVideoOpened"); };
    h.rewardedVideoClosed = [&r] { r.Add("rewardedVideoClosed"); };
    h.rewardedVideoAvailabilityChanged = [&r](bool on) {
        r.Add(std::string("rewardedVideoAvailabilityChanged ") + (on ? "true" : "false"));
    };
    h.rewardedVideoStarted = [&r] { r.Add("rewardedVideoStarted"); };
    h.rewardedVideoEnded = [&r] { r.Add("rewardedVideoEnded"); };
    h.rewardedVideoRewarded = [&r](const engine::AdReward& w) {
        r.Add("rewardedVideoRewarded " + w.placement);
    };
    h.rewardedVideoShowFailed = [&r](const engine::AdError&) { r.Add("rewardedVideoShowFailed"); };
    return h;
}

class LocalAdNetworkTest : public ::testing::Test {
  protected:
    static LocalAdNetwork::Settings Make(double fill) {
        LocalAdNetwork::Settings s;
        s.fillRate = fill;
        s.loadSeconds = 2;
        s.retrySeconds = 10;
        s.videoSeconds = 15;
        s.seed = 7;
        return s;
    }
    explicit LocalAdNetworkTest(double fill = 1) : network(Make(fill)) {
        network.SetHandlers(HandlersFor(reports));
    }
    // Runs before the members are destroyed, so no handler is left to write into `reports` while
    // the fixture goes away.
    ~LocalAdNetworkTest() override { network.SetHandlers({}); }

    // Moves the network's clock to `t` and waits for what it reported.
    Names At(double t) {
        // The time is absolute, not a step: At(1.9) followed by At(2) moves the clock by 0.1
        // seconds.
        network.Advance(t);
        network.Flush();
        return reports.Take();
    }
    Names Now() {
        network.Flush();
        return reports.Take();
    }
    // Everything loaded by t = 2.
    void LoadAll() {
        network.Init("key");
        network.LoadBanner(engine::BannerSize::Standard, engine::BannerPosition::Bottom);
        network.LoadInterstitial();
        // The returned reports are dropped on purpose, so a test that starts with this sees only
        // what its own steps cause.
        At(2);
    }

    // Declared before `network`, so it is built first and destroyed last; the handlers given to
    // the network refer to it.
    Reports reports;
    LocalAdNetwork network;
};

TEST_F(LocalAdNetworkTest, LoadsTakeTheirTimeAndReportFromTheNetworksOwnThread) {
    network.Init("key");
    network.LoadBanner(engine::BannerSize::Standard, engine::BannerPosition::Bottom);
    network.LoadInterstitial();
    // Just short of the 2 seconds a load takes. The video has no load call of its own here, yet it
    // becomes available at 2 along with the others.
    EXPECT_TRUE(At(1.9).empty());
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    EXPECT_FALSE(network.IsInterstitialReady());

    network.Advance(2);
    network.Flush();
    {
        // Reads the lists directly because Take() would clear the thread ids checked below.
        std::lock_guard lock(reports.mutex);
        EXPECT_EQ(reports.names,
                  (Names{"bannerLoaded", "interstitialReady", "rewardedVideoAvailabilityChanged true"}));
        for (std::thread::id id : reports.threads) EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    EXPECT_TRUE(network.IsInterstitialReady());
    // Loaded is not shown: the banner is on screen only once displayed.
    EXPECT_FALSE(network.state().bannerShown);
    network.DisplayBanner();
    EXPECT_TRUE(network.state().bannerShown);
    network.HideBanner();
    EXPECT_FALSE(network.state().bannerShown);
}

TEST_F(LocalAdNetworkTest, AVideoWatchedToItsEndEarnsItsRewardAndTheNextOneLoads) {
    LoadAll();
    network.ShowRewardedVideo("RewardedVideo");
    EXPECT_EQ(Now(), (Names{"rewardedVideoAvailabilityChanged false", "rewardedVideoOpened",
                            "rewardedVideoStarted"}));
    EXPECT_FALSE(network.IsRewardedVideoAvailable()) << "the one on screen is no longer available";
    EXPECT_EQ(network.state().showing, LocalAdNetwork::Showing::Video);
    EXPECT_DOUBLE_EQ(network.state().secondsLeft, 15);

    // Shown at 2 and 15 seconds long, the video ends at 17, so 0.1 seconds are left here.
    EXPECT_TRUE(At(16.9).empty());
    EXPECT_NEAR(network.state().secondsLeft, 0.1, 1e-9);
    EXPECT_EQ(At(17), (Names{"rewardedVideoEnded", "rewardedVideoRewarded RewardedVideo"}));
    EXPECT_TRUE(network.state().rewardEarned);
    network.Close();
    EXPECT_EQ(Now(), Names{"rewardedVideoClosed"});
    EXPECT_EQ(network.state().showing, LocalAdNetwork::Showing::None);

    // The video ended and was closed at 17; with a load of 2 seconds the next is available at 19,
    // not before.
    EXPECT_TRUE(At(18.9).empty());
    EXPECT_EQ(At(19), Names{"rewardedVideoAvailabilityChanged true"});
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
}

TEST_F(LocalAdNetworkTest, EndingAnAdvertEarlyOrAtOnceReportsInTheOrderOfARealNetwork) {
    struct Case {
        const char* what;
        bool finish;
        Names reports;
    };
    const Case cases[] = {
        {"closed early", false, {"rewardedVideoClosed"}},
        {"played to its end",
         true,
         {"rewardedVideoEnded", "rewardedVideoRewarded RewardedVideo", "rewardedVideoClosed"}},
    };
    LoadAll();
    double t = 2;
    for (const Case& c : cases) {
        network.ShowRewardedVideo("RewardedVideo");
        Now();
        // One second into a video of 15, so neither case reaches the end by itself. The clock goes
        // 2, 3, 5 for the first case and 5, 6, 8 for the second.
        At(t += 1);
        if (c.finish)
            network.Finish();
        else
            network.Close();
        EXPECT_EQ(Now(), c.reports) << c.what;
        EXPECT_EQ(At(t += 2), Names{"rewardedVideoAvailabilityChanged true"}) << c.what;
    }
    // The video closed early counts as shown too.
    EXPECT_EQ(network.state().videosShown, 2);
}

TEST_F(LocalAdNetworkTest, AnInterstitialIsReadyAgainAfterOneWasShown) {
    LoadAll();
    network.ShowInterstitial("Interstitial");
    EXPECT_EQ(Now(), (Names{"interstitialOpened", "interstitialShowSucceeded"}));
    EXPECT_FALSE(network.IsInterstitialReady());
    // Only one advert at a time, and nothing that is not ready.
    network.ShowRewardedVideo("RewardedVideo");
    // The video is loaded but the screen is taken, while the interstitial was used up by the first
    // show; each refusal is reported under its own kind.
    network.ShowInterstitial("Interstitial");
    EXPECT_EQ(Now(), (Names{"rewardedVideoShowFailed", "interstitialShowFailed"}));

    network.Close();  // an interstitial may be closed at once
    EXPECT_EQ(Now(), Names{"interstitialClosed"});
    EXPECT_EQ(At(4), Names{"interstitialReady"});
    EXPECT_EQ(network.state().interstitialsShown, 1);
}

class EmptyNetworkTest : public LocalAdNetworkTest {
  protected:
    EmptyNetworkTest() : LocalAdNetworkTest(0) {}
};

TEST_F(EmptyNetworkTest, ALoadThatFindsNothingIsTriedAgainAndFillsOnceTheNetworkHasAdverts) {
    // The loads fail at 2, and LoadAll drops those reports. After the 10 second wait they start
    // again at 12 and fail at 14; the video's failure brings no report.
    LoadAll();
    EXPECT_FALSE(network.IsInterstitialReady());
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    network.ShowRewardedVideo("RewardedVideo");
    EXPECT_EQ(Now(), Names{"rewardedVideoShowFailed"});

    // Tried again after the wait, and found nothing again.
    EXPECT_TRUE(At(11.9).empty());
    EXPECT_EQ(At(14), (Names{"bannerLoadFailed 509", "interstitialLoadFailed 509"}));

    // Adverts again: the waiting loads start at once instead of after their wait.
    network.SetLoadSeconds(0.5);
    // Having failed at 14, the loads would otherwise wait until 24. Started now with the new load
    // time of 0.5, they fill at 14.5.
    network.SetFillRate(1);
    EXPECT_EQ(At(14.5),
              (Names{"bannerLoaded", "interstitialReady", "rewardedVideoAvailabilityChanged true"}));
}

TEST(LocalAdNetworkSeedTest, TheSameSeedFillsTheSameLoads) {
    // Writes one character per second, 'x' for ready and '.' for not, so two runs can be compared
    // as strings. No handlers are set and no reports are read, so nothing needs flushing.
    auto fills = [](std::uint32_t seed) {
        LocalAdNetwork network({0.5, 1, 1, 15, seed});
        std::string seen;
        network.LoadInterstitial();
        for (int t = 1; t <= 60; ++t) {
            network.Advance(t);
            seen += network.IsInterstitialReady() ? 'x' : '.';
            // Using up the advert makes the network load again; otherwise the first fill would
            // leave every later character an 'x'.
            if (network.IsInterstitialReady()) {
                network.ShowInterstitial("Interstitial");
                network.Close();
            }
        }
        return seen;
    };
    EXPECT_EQ(fills(3), fills(3));
    // Both outcomes must occur, or a network that always or never fills would pass the comparison
    // above.
    EXPECT_NE(fills(3).find('x'), std::string::npos);
    EXPECT_NE(fills(3).find('.'), std::string::npos);
}

TEST_F(LocalAdNetworkTest, NoHandlerRunsOnceTheyAreTakenBack) {
    LoadAll();
    for (int i = 0; i < 50; ++i) {
        network.SetHandlers(HandlersFor(reports));
        network.ShowInterstitial("Interstitial");  // its reports are on their way
        network.Close();
        network.SetHandlers({});
        // Reports that arrived before the handlers were taken back are allowed, however many; only
        // growth after this count is an error.
        size_t heard = 0;
        {
            std::lock_guard lock(reports.mutex);
            heard = reports.names.size();
        }
        network.Flush();
        std::lock_guard lock(reports.mutex);
        ASSERT_EQ(reports.names.size(), heard) << "a handler ran after it was taken back";
        // The advert closed at 2 is followed by one ready at 4, the next at 6, and so on, so each
        // round has one to show. The lock is still held, but with the handlers gone no report
        // needs it.
        network.Advance(4 + 2 * i);  // the next interstitial
    }
}

}  // namespace
