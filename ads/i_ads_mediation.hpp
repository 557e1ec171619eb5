#pragma once

// The advert network as the advert service sees it: requests, shows and readiness of the three
// kinds of advert. What the network reports comes back through the callbacks the implementation
// was made with.
class IAdsMediation {
  public:
    virtual ~IAdsMediation() = default;

    virtual void Initialization() = 0;
    virtual void RequestBanner() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void RequestRewardBasedVideo() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardBasedVideo() = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual bool IsRewardBasedVideoLoaded() = 0;
    virtual void DestroyBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void ShowMediationTestSuite() = 0;
    // The app went to the background (true) or came back (false).
    virtual void OnPause(bool isPaused) = 0;
};
