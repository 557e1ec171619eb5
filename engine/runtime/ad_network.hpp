#pragma once
#include <functional>
#include <string>

#include "engine/runtime/math.hpp"

namespace engine {

// Why an advert could not be loaded or shown.
struct AdError {
    int code = 0;
    std::string description;
};

// What a watched rewarded video earns, as the network's placement names it.
struct AdReward {
    std::string placement;
    std::string name;
    int amount = 0;
};

// Everything an advert network reports. Each may be called on the network's own thread, at any
// time: a handler must only note what happened (or log it) and leave acting on it to the main
// thread. A handler left empty is not called.
struct AdNetworkHandlers {
    std::function<void()> bannerLoaded;
    std::function<void(const AdError&)> bannerLoadFailed;
    std::function<void()> bannerClicked;
    std::function<void()> bannerScreenPresented;
    std::function<void()> bannerScreenDismissed;
    std::function<void()> bannerLeftApplication;
    std::function<void()> interstitialReady;
    std::function<void(const AdError&)> interstitialLoadFailed;
    std::function<void()> interstitialShowSucceeded;
    std::function<void(const AdError&)> interstitialShowFailed;
    std::function<void()> interstitialClicked;
    std::function<void()> interstitialOpened;
    std::function<void()> interstitialClosed;
    std::function<void()> rewardedVideoOpened;
    std::function<void()> rewardedVideoClosed;
    std::function<void(bool available)> rewardedVideoAvailabilityChanged;
    std::function<void()> rewardedVideoStarted;
    std::function<void()> rewardedVideoEnded;
    std::function<void(const AdReward&)> rewardedVideoRewarded;
    std::function<void(const AdError&)> rewardedVideoShowFailed;
    std::function<void(const AdReward&)> rewardedVideoClicked;
};

enum class BannerSize { Standard };  // 320 x 50
enum class BannerPosition { Bottom, Top };
// Where the standard banner at the bottom stands on the screen (logical pixels of the 1280 x 720
// interface): the home screen keeps it clear of its buttons.
constexpr Rect kBottomBannerArea{480, 670, 320, 50};

// An advert mediation network: banner, interstitial and rewarded-video adverts. Called from the
// main thread; it answers at once and reports what happens later through its handlers.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // Reward notifications are delivered to the game itself (not to a server of the game's).
    virtual void SetClientSideCallbacks(bool on) = 0;
    virtual std::string AdvertiserId() = 0;
    virtual void ValidateIntegration() = 0;
    virtual std::string Version() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the network for the application key; it begins loading rewarded videos by itself.
    virtual void Init(const std::string& appKey) = 0;
    // Replaces every handler at once. Once it returns, no earlier handler runs any more, so the
    // owner of the handlers may go after `SetHandlers({})`.
    virtual void SetHandlers(AdNetworkHandlers handlers) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    // The app went to the background (true) or came back (false).
    virtual void OnPause(bool isPaused) = 0;
};

}  // namespace engine
