#pragma once
#include <functional>
#include <string>

#include "ads/i_ads_mediation.hpp"
#include "engine/runtime/ad_network.hpp"
#include "engine/runtime/object.hpp"

// The one implementation of IAdsMediation: it drives an advert network. Of everything the network
// reports it acts on two things only, each by calling the callback it was made with: a rewarded
// video earned its reward, and a rewarded video was closed. Those calls come on the network's
// thread; the rest is logged.
class AdsMediationBackend final : public IAdsMediation {
  public:
    static constexpr const char* kInterstitialPlacement = "Interstitial";
    static constexpr const char* kRewardedVideoPlacement = "RewardedVideo";
    static constexpr float kHandlersDelay = 1;  // seconds after Initialization

    // `host`: the component the delayed registration of the handlers runs on (it ends with it).
    AdsMediationBackend(engine::AdNetwork& network, engine::Component* host, std::string appKey,
                        std::string userId, std::function<void()> onWatchRewardBasedVideoCompleted,
                        std::function<void()> onCloseRewardVideo);
    // Takes the handlers back from the network first, so none runs on a backend that is gone.
    ~AdsMediationBackend() override;
    AdsMediationBackend(const AdsMediationBackend&) = delete;
    AdsMediationBackend& operator=(const AdsMediationBackend&) = delete;

    void Initialization() override;
    void RequestBanner() override;
    void RequestInterstitial() override;
    void RequestRewardBasedVideo() override;
    void ShowInterstitial() override;
    void ShowRewardBasedVideo() override;
    bool IsInterstitialLoaded() override;
    bool IsRewardBasedVideoLoaded() override;
    void DestroyBanner() override;
    void HideBanner() override;
    void ShowBanner() override;
    void ShowMediationTestSuite() override;
    void OnPause(bool isPaused) override;

    const std::function<void()> OnWatchRewardBasedVideoCompleted;
    const std::function<void()> OnCloseRewardVideo;
    const std::string uniqueUserId;  // the user id given to the network
    const std::string appKey;        // the game's application key with the network

  private:
    void RegisterHandlers();

    engine::AdNetwork& network_;
    engine::Component* host_;
};
