/*
 * Drives the advert service against a fake network that records the calls it receives, and
 * compares those calls, the log and a journal of events and callbacks with the expected order. The
 * fixture sets up services and configuration; a test then starts the service, moves time on by
 * frames or seconds, and plays the network's part by reporting rewards and closes by hand. Reading
 * the recorded calls also empties the record, so tests drain it before the step they want to
 * judge. The last tests turn to the paced interstitial, where two clocks are shifted separately.
 */
#include "ads/game_ads.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/service.hpp"
#include "economy/game_tools.hpp"
#include "framework/c_utils.hpp"
#include "framework/config_controller.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/fake_ad_network.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/test_services.hpp"

namespace {

using testing_support::FakeAdNetwork;
using Names = std::vector<std::string>;

// Before the engine, so that the network outlives the service that drives it.
struct NetworkHolder {
    FakeAdNetwork network;
};

// Bases are built left to right and destroyed in reverse: the engine goes first, then the network,
// then the services.
class GameAdsTest : protected testing_support::TestServices,
                    protected NetworkHolder,
                    public testing_support::EngineTest {
  protected:
    // In seconds of the device clock. It is shorter than the service's gap of 3 minutes, so there
    // is a stretch in which the period has passed and the gap alone refuses.
    static constexpr int kAdPeriod = 90;

    // Leaves the service unbuilt, so that a test can put a log capture in place before Start.
    GameAdsTest() {
        InstallServices(engine, GameAds::FrameworkAdverts());
        GameConfig config;
        config.adPeriod = kAdPeriod;
        ConfigController::Build(scene(), config);
    }
    // The trigger log is static and outlives the fixture; emptying it here keeps one test's events
    // out of the next.
    ~GameAdsTest() override { GameEventCenter::TakeTriggerLog(); }

    // The single frame lets the service make its start-up calls to the network. The handlers are
    // not registered yet at this point: tests that report a video outcome run 1.1 seconds more
    // first.
    GameAds& Start() {
        ads = GameAds::Build(scene(), &network, {"5be7a4c0", "zorbaLink"});
        Frames(1);
        return *ads;
    }
    // A video shown with callbacks that write to the journal.
    void ShowVideo(bool withFailureCallback = true) {
        ads->ShowRewardBasedVideo([this] { journal.Add("complete callback"); },
                                  withFailureCallback
                                      ? GameAds::Callback([this] { journal.Add("failure callback"); })
                                      : GameAds::Callback());
    }
    // Notes each outcome event as the subscribers of the center hear it.
    void ListenToOutcomes() {
        // The center is registered by the service, so Start has to come first. A failed ASSERT
        // leaves only this helper; the calling test goes on.
        GameEventCenter* center = Service::Get<GameEventCenter>();
        ASSERT_NE(center, nullptr);
        center->Subscribe(GameEventType::RewardVideoCompleted,
                          std::make_shared<AdsSubscriberData>(1, [this] { journal.Add("completed event"); }));
        center->Subscribe(
            GameEventType::RewardVideoIncompleted,
            std::make_shared<AdsSubscriberData>(1, [this] { journal.Add("incompleted event"); }));
    }

    // Not owned: the object belongs to the scene. Once it is destroyed, the pointer must not be
    // used until Start sets it again.
    GameAds* ads = nullptr;
};

TEST_F(GameAdsTest, StartsTheNetworkInOrderAndShowsTheBannerAMinuteLater) {
    testing_support::LogCapture log;
    Start();
    EXPECT_EQ(Service::Get<GameAds>(), ads);
    EXPECT_EQ(Service::Get<GameEventCenter>(), ads->gameEventCenter.get());
    // The whole list is compared, so a missing, extra or reordered call fails. The banner is
    // loaded and hidden at once, which is why DisplayBanner comes later as a call of its own.
    EXPECT_EQ(network.TakeCalls(), (Names{"SetClientSideCallbacks on", "AdvertiserId", "ValidateIntegration",
                                          "Version", "SetUserId zorbaLink", "Init 5be7a4c0",
                                          "LoadBanner bottom", "HideBanner", "LoadInterstitial"}));
    // The video request shows up only here: it leaves a log line but no call in the list above.
    for (const char* line : {"Request Banner", "Request Interstitial", "Request RewardBasedVideo"})
        EXPECT_NE(log.Text().find(line), std::string::npos) << line;
    EXPECT_FALSE(network.handlersSet);
    Seconds(1.1);
    EXPECT_TRUE(network.handlersSet) << "the handlers are registered a second after the start";
    Seconds(58);
    // About 59.1 seconds in, still nothing; the next second crosses the minute and brings the
    // banner.
    EXPECT_TRUE(network.TakeCalls().empty());
    Seconds(1);
    EXPECT_EQ(network.TakeCalls(), Names{"DisplayBanner"});
    Seconds(120);
    EXPECT_TRUE(network.TakeCalls().empty()) << "the interstitial is asked for once, the banner shown once";
}

TEST_F(GameAdsTest, ASecondServiceRemovesItselfWithoutTouchingTheFirstOnesEventCenter) {
    Start();
    GameEventCenter* center = Service::Get<GameEventCenter>();
    center->Subscribe(GameEventType::RewardVideoCompleted,
                      std::make_shared<AdsSubscriberData>(1, [this] { journal.Add("heard"); }));
    network.TakeCalls();
    engine::GameObject* second = nullptr;
    scene().Build([&] {
        second = scene().CreateObject("GameAds (copy)");
        second->AddComponent<GameAds>()->adNetwork = &network;
    });
    Frames(1);
    EXPECT_EQ(scene().Find("GameAds (copy)"), nullptr);
    EXPECT_EQ(Service::Get<GameAds>(), ads);
    EXPECT_EQ(Service::Get<GameEventCenter>(), center);
    // The same pointer alone would not show that the center kept its subscriptions; the count
    // does.
    EXPECT_EQ(center->SubscriberCount(GameEventType::RewardVideoCompleted), 1u);
    EXPECT_TRUE(network.TakeCalls().empty()) << "the copy never reached the network";
}

TEST_F(GameAdsTest, GoingAwayUnregistersBothServicesSoTheNextRunCanStartItsOwn) {
    Start();
    scene().Destroy(ads->gameObject());
    Frames(1);
    EXPECT_EQ(Service::Get<GameAds>(), nullptr);
    EXPECT_EQ(Service::Get<GameEventCenter>(), nullptr);
    EXPECT_FALSE(network.handlersSet) << "the network no longer calls into a service that is gone";
    Start();
    EXPECT_EQ(Service::Get<GameAds>(), ads);
}

// What the network reports for a video, step by step between frames, and what the game then does.
struct VideoCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    std::vector<const char*> reports;  // "reward", "close", "frame"
    bool failureCallback;
    Names journal;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VideoCase; failures then show the name instead of raw bytes.
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.what;
}

class RewardedVideoTest : public GameAdsTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardedVideoTest, TheOutcomeIsSettledInTheFrameAfterTheCloseEventFirstThenTheCallback) {
    const VideoCase& c = GetParam();
    Start();
    // Gets past the second after which the handlers are registered; a report sent earlier would
    // not reach the service.
    Seconds(1.1);
    ListenToOutcomes();
    network.videoAvailable = true;
    network.TakeCalls();
    ShowVideo(c.failureCallback);
    EXPECT_EQ(network.TakeCalls(), Names{"ShowRewardedVideo RewardedVideo"});
    // Each report is turned into a std::string so that the comparisons below look at the text and
    // not at pointers.
    for (const std::string report : c.reports) {
        const std::size_t before = journal.lines.size();
        if (report == "reward") network.Reward();
        if (report == "close") network.CloseVideo();
        if (report == "frame") Frames(1);
        if (report != "frame") {
            EXPECT_EQ(journal.lines.size(), before) << "nothing runs inside a notification";
        }
    }
    // One frame settles a close; the others would expose an outcome delivered twice.
    Frames(3);
    EXPECT_EQ(journal.lines, c.journal);
}

// In the last case the close is settled as incomplete by the frame after it, so the late reward
// must add nothing to the journal.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedVideoTest,
    ::testing::Values(
        VideoCase{"WatchedToTheEnd", {"reward", "close"}, true, {"completed event", "complete callback"}},
        VideoCase{"RewardAFrameBeforeTheClose",
                  {"reward", "frame", "frame", "close"},
                  true,
                  {"completed event", "complete callback"}},
        VideoCase{"ClosedEarly", {"close"}, true, {"incompleted event", "failure callback"}},
        VideoCase{"ClosedEarlyWithoutAFailureCallback", {"close"}, false, {"incompleted event"}},
        VideoCase{"RewardAfterTheSettlingFrame",
                  {"close", "frame", "reward"},
                  true,
                  {"incompleted event", "failure callback"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(GameAdsTest, AVideoAskedForWhileNoneIsLoadedRunsNothing) {
    Start();
    Seconds(1.1);
    ListenToOutcomes();
    network.TakeCalls();
    testing_support::LogCapture log;
    // Emptied so that the check below sees this request alone; it would catch even an event nobody
    // subscribed to.
    GameEventCenter::TakeTriggerLog();
    ShowVideo();
    Frames(2);
    EXPECT_TRUE(network.TakeCalls().empty());
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(GameEventCenter::TriggerLog().empty());
    EXPECT_NE(log.Text().find("Reward based video ad is not ready yet"), std::string::npos);
}

TEST_F(GameAdsTest, TheNextVideoAskedForInsideACallbackKeepsItsOwnCallbacks) {
    Start();
    Seconds(1.1);
    network.videoAvailable = true;
    ads->ShowRewardBasedVideo(
        [this] {
            journal.Add("first");
            // Runs while the first video is being settled. The service must let go of the first
            // callbacks before calling one, or clearing them afterwards would wipe out those given
            // here.
            ads->ShowRewardBasedVideo([this] { journal.Add("second"); }, nullptr);
        },
        nullptr);
    network.Reward();
    network.CloseVideo();
    Frames(1);
    network.Reward();
    network.CloseVideo();
    Frames(1);
    EXPECT_EQ(journal.lines, (Names{"first", "second"}));
}

TEST_F(GameAdsTest, ThePauseStateIsPassedOn) {
    Start();
    network.TakeCalls();
    engine.Pause(true);
    engine.Pause(false);
    EXPECT_EQ(network.TakeCalls(), (Names{"OnPause true", "OnPause false"}));
}

// The paced interstitial: the period "show_ads" of the configuration (device clock) and the gap of
// the service (trusted clock) both hold, and only a loaded interstitial is shown.
TEST_F(GameAdsTest, ThePacedInterstitialHoldsThePeriodAndTheGapAndStampsBoth) {
    Start();
    network.TakeCalls();
    CUtils::ShowInterstitialAd();
    EXPECT_TRUE(network.TakeCalls().empty()) << "nothing loaded yet";
    // A refused attempt must leave no stamp, or the period would start running with nothing shown.
    EXPECT_FALSE(CPlayerPrefs::HasKey("show_ads_time"));

    network.interstitialReady = true;
    CUtils::ShowInterstitialAd();
    EXPECT_EQ(network.TakeCalls(), Names{"ShowInterstitial Interstitial"})
        << "a fresh install shows the first";
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("show_ads"), CUtils::GetCurrentTime());
    EXPECT_EQ(GameTools::ReadTimestamp(GameAds::LAST_INTER_TIME, {}), GameTools::TrustedNow());

    // Both values count from the interstitial just shown. At 10 s both limits refuse; at 90 s and
    // 1.5 min the period is over but the gap still refuses; at 90 s and 3.01 min both let it
    // through.
    struct Step {
        double deviceSeconds, trustedMinutes;
        bool shown;
    };
    // From the last one shown: the period of 90 s, then the gap of 3 min.
    for (const Step& s :
         {Step{10, 10.0 / 60, false}, Step{kAdPeriod, 1.5, false}, Step{kAdPeriod, 3.01, true}}) {
        // Set in each round so that a refusal comes from the clocks and not from a missing advert.
        network.interstitialReady = true;
        device.Shift(s.deviceSeconds);
        trusted.ShiftHours(s.trustedMinutes / 60);
        CUtils::ShowInterstitialAd();
        EXPECT_EQ(network.TakeCalls().size(), s.shown ? 1u : 0u)
            << s.deviceSeconds << " s, " << s.trustedMinutes << " min";
        // Undoing the shifts keeps the steps from adding up. A step that shows an advert has to be
        // the last: its stamps then lie ahead of the restored clocks.
        device.Shift(-s.deviceSeconds);
        trusted.ShiftHours(-s.trustedMinutes / 60);
    }
}

TEST_F(GameAdsTest, OpeningDialogsTwiceWithinThePeriodShowsOneInterstitial) {
    Start();
    network.interstitialReady = true;
    network.TakeCalls();
    CUtils::ShowInterstitialAd();
    network.interstitialReady = true;  // the network has the next one already
    CUtils::ShowInterstitialAd();
    // No time passes between the two requests, so period and gap are both in force; the test
    // before this one tells them apart.
    EXPECT_EQ(network.TakeCalls(), Names{"ShowInterstitial Interstitial"});
}

}  // namespace
