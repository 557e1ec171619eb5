/*
 * Turns the advert service's requests into calls on the advert network and passes two of the
 * network's reports back as callbacks. Initialization sets the network up and, given a host, books
 * RegisterHandlers for a moment later; until that has run, neither callback can be reached.
 * Requests go straight through, while the two show calls first ask the network whether an advert
 * is ready. The class keeps no advert state of its own, so each readiness answer is the network's
 * at that moment.
 */
#include "ads/ads_mediation_backend.hpp"

#include <utility>

#include "engine/runtime/log.hpp"
#include "framework/timer.hpp"

namespace {

using engine::AdError;
using engine::AdReward;

void Say(const char* what) {
    engine::Log().info("Ads: {}", what);
}

void SayFailure(const char* what, const AdError& error) {
    engine::Log().info("Ads: {}: error {} ({})", what, error.code, error.description);
}

// A load that found nothing is tried again by the network every few seconds of play, for as long as
// it finds nothing: a line for each would bury everything else in the log.
void SayLoadFailure(const char* what, const AdError& error) {
    engine::Log().debug("Ads: {}: error {} ({})", what, error.code, error.description);
}

}  // namespace

// The two callbacks are const members, fixed here for the backend's whole life, so a handler on
// the network's thread reads them while nothing can replace them. Either may be empty; the
// handlers test before calling.
AdsMediationBackend::AdsMediationBackend(engine::AdNetwork& network, engine::Component* host, std::string key,
                                         std::string userId, std::function<void()> onWatchCompleted,
                                         std::function<void()> onClose)
    : OnWatchRewardBasedVideoCompleted(std::move(onWatchCompleted)),
      OnCloseRewardVideo(std::move(onClose)),
      uniqueUserId(std::move(userId)),
      appKey(std::move(key)),
      network_(network),
      host_(host) {}

AdsMediationBackend::~AdsMediationBackend() {
    network_.SetHandlers({});
}

// Call it once the backend is complete. The client-side callback switch and the user id are given
// to the network before Init, which starts it with the application key.
void AdsMediationBackend::Initialization() {
    Say("initialising the advert network, rewards reported to the game");
    network_.SetClientSideCallbacks(true);
    engine::Log().info("Ads: advertiser id {}", network_.AdvertiserId());
    network_.ValidateIntegration();
    engine::Log().info("Ads: network version {}", network_.Version());
    network_.SetUserId(uniqueUserId);
    network_.Init(appKey);
    // The handlers follow kHandlersDelay (1 second) after Init rather than with it. The timer
    // captures this and is tied to the host, so the host must not outlive the backend with the
    // timer still pending. With a null host nothing is scheduled, and neither reward nor close is
    // ever passed on.
    if (host_) Timer::Schedule(host_, kHandlersDelay, [this] { RegisterHandlers(); });
}

// Fills a complete set of handlers locally and hands it over in one call, so the network never
// holds a half-filled set. Only the close and reward handlers capture this; the destructor's empty
// set is what keeps those two from outliving the backend.
void AdsMediationBackend::RegisterHandlers() {
    Say("listening to the advert network");
    engine::AdNetworkHandlers h;
    h.bannerLoaded = [] { Say("banner loaded"); };
    h.bannerLoadFailed = [](const AdError& e) { SayLoadFailure("banner not loaded", e); };
    h.bannerClicked = [] { Say("banner clicked"); };
    h.bannerScreenPresented = [] { Say("banner screen presented"); };
    h.bannerScreenDismissed = [] { Say("banner screen dismissed"); };
    h.bannerLeftApplication = [] { Say("banner left the application"); };
    h.interstitialReady = [] { Say("interstitial ready"); };
    h.interstitialLoadFailed = [](const AdError& e) { SayLoadFailure("interstitial not loaded", e); };
    h.interstitialShowSucceeded = [] { Say("interstitial shown"); };
    // A failed show answers a request that was just made, so it is logged at info level, unlike
    // the load failures, which go to debug.
    h.interstitialShowFailed = [](const AdError& e) { SayFailure("interstitial not shown", e); };
    h.interstitialClicked = [] { Say("interstitial clicked"); };
    h.interstitialOpened = [] { Say("interstitial opened"); };
    h.interstitialClosed = [] { Say("interstitial closed"); };
    h.rewardedVideoOpened = [] { Say("rewarded video opened"); };
    // A close says nothing about whether the reward was earned. GameAds decides that from the flag
    // its reward callback sets, so this only passes the close on.
    h.rewardedVideoClosed = [this] {
        Say("rewarded video closed");
        if (OnCloseRewardVideo) OnCloseRewardVideo();
    };
    h.rewardedVideoAvailabilityChanged = [](bool available) {
        engine::Log().info("Ads: rewarded video available: {}", available);
    };
    h.rewardedVideoStarted = [] { Say("rewarded video started"); };
    h.rewardedVideoEnded = [] { Say("rewarded video ended"); };
    // The network's amount and name are logged and go no further: the callback takes no arguments,
    // and the rubies paid come from the game's own tables in rewarded_video_offer.
    h.rewardedVideoRewarded = [this](const AdReward& r) {
        engine::Log().info("Ads: rewarded video rewarded: {} {} ({})", r.amount, r.name, r.placement);
        if (OnWatchRewardBasedVideoCompleted) OnWatchRewardBasedVideoCompleted();
    };
    h.rewardedVideoShowFailed = [](const AdError& e) { SayFailure("rewarded video not shown", e); };
    h.rewardedVideoClicked = [](const AdReward& r) {
        engine::Log().info("Ads: rewarded video clicked ({})", r.placement);
    };
    network_.SetHandlers(std::move(h));
}

void AdsMediationBackend::RequestBanner() {
    network_.LoadBanner(engine::BannerSize::Standard, engine::BannerPosition::Bottom);
}

void AdsMediationBackend::ShowBanner() {
    network_.DisplayBanner();
}

void AdsMediationBackend::HideBanner() {
    network_.HideBanner();
}

void AdsMediationBackend::DestroyBanner() {
    network_.DestroyBanner();
}

void AdsMediationBackend::RequestInterstitial() {
    Say("loading an interstitial");
    network_.LoadInterstitial();
}

// The network loads rewarded videos by itself.
void AdsMediationBackend::RequestRewardBasedVideo() {}

// Asks the network again even though GameAds has checked already, so a direct caller is covered
// too. When nothing is ready the call ends with a log line and no error reaches the caller. The
// gap between interstitials is not known here; GameAds keeps it.
void AdsMediationBackend::ShowInterstitial() {
    Say("show an interstitial");
    if (network_.IsInterstitialReady())
        network_.ShowInterstitial(kInterstitialPlacement);
    else
        Say("no interstitial ready to show");
}

void AdsMediationBackend::ShowRewardBasedVideo() {
    Say("show a rewarded video");
    if (network_.IsRewardedVideoAvailable())
        network_.ShowRewardedVideo(kRewardedVideoPlacement);
    else
        Say("no rewarded video available to show");
}

bool AdsMediationBackend::IsInterstitialLoaded() {
    return network_.IsInterstitialReady();
}

bool AdsMediationBackend::IsRewardBasedVideoLoaded() {
    return network_.IsRewardedVideoAvailable();
}

void AdsMediationBackend::ShowMediationTestSuite() {}

void AdsMediationBackend::OnPause(bool isPaused) {
    engine::Log().info("Ads: application {}", isPaused ? "paused" : "resumed");
    network_.OnPause(isPaused);
}
