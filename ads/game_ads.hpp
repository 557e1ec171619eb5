#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ads/game_event_center.hpp"
#include "ads/i_ads_mediation.hpp"
#include "engine/runtime/ad_network.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "framework/framework_hooks.hpp"
#include "framework/game_config.hpp"

// The game's one advert service, for the whole run: banner, interstitials and rewarded videos over
// the advert network, and the event center that announces each video's outcome. Reached as
// Service::Get<GameAds>(); a later copy removes itself before it registers anything.
//
// A rewarded video's outcome is handed over by flag and frame: the network's notifications (on
// its own thread) only set the two flags, and the first frame after the close settles it on the
// main thread: RewardVideoCompleted or RewardVideoIncompleted on the event center first, then the
// requester's callback.
class GameAds : public engine::Component {
  public:
    using Callback = std::function<void()>;
    static constexpr float kBannerDelay = 60;  // seconds from the start to the banner
    static constexpr const char* LAST_INTER_TIME = "LAST_INTER_TIME";

    // Scene data, set when the object is made: the network the backend drives (none: a network
    // that never has an advert) and the game's key and user id with it.
    engine::AdNetwork* adNetwork = nullptr;
    AdNetworkSettings networkSettings;

    int durationBtwInterstitialInMin = 3;  // the least gap between two interstitials
    std::atomic<bool> rewardBasedVideoCompleted{false};
    std::atomic<bool> onCloseRewardVideoFlag{false};
    Callback completeRewardVideoCallback;
    Callback incompleteRewardVideoCallback;
    std::unique_ptr<GameEventCenter> gameEventCenter;
    std::unique_ptr<IAdsMediation> adsMediation;  // after the flags: it goes first

    ~GameAds() override;

    void Awake() override;
    void Init();
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Shows a rewarded video when one is loaded; otherwise neither callback ever runs for this
    // request. Either callback may be empty.
    void ShowRewardBasedVideo(Callback completeRewardVideoCallback, Callback incompleteRewardVideoCallback);
    bool IsRewardBasedVideoLoaded();
    // Loaded, and more than durationBtwInterstitialInMin minutes since the last one was shown.
    bool IsInterstitialLoaded();
    // Shows one when IsInterstitialLoaded, and stamps "LAST_INTER_TIME" (trusted clock).
    void ShowInterstitial();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void ShowMediationTestSuite();

    // The backend's two callbacks; they may come on the network's thread.
    void OnWatchRewardBasedVideoCompleted() { rewardBasedVideoCompleted = true; }
    void OnCloseRewardVideo() { onCloseRewardVideoFlag = true; }

    // Makes the service on a root object of its own ("GameAds"), kept across scene changes.
    static GameAds* Build(engine::Scene& scene, engine::AdNetwork* network,
                          const AdNetworkSettings& settings);
    // The service as the framework's paced interstitial reaches it, whichever one is registered.
    static FrameworkHooks::Adverts FrameworkAdverts();

  private:
    void Settle();
    std::unique_ptr<engine::AdNetwork> noNetwork_;  // stands in when none was given
};
