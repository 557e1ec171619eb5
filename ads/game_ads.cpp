/*
 * Runs the game's adverts over one backend and carries rewarded video outcomes from the network's
 * thread to the main thread. Awake makes the event center, then Init registers the service,
 * creates the backend and places the first requests. For a video, ShowRewardBasedVideo stores the
 * callbacks and clears both flags, the network's reports set them, and Update hands a close to
 * Settle. Interstitials are also held to a minimum gap, measured from a stored timestamp.
 */
#include "ads/game_ads.hpp"

#include <utility>

#include "ads/ads_mediation_backend.hpp"
#include "ads/service.hpp"
#include "economy/game_tools.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/tween.hpp"
#include "framework/analytics.hpp"

namespace {

// The network of a run that was given none: it never has an advert.
class NoAdNetwork final : public engine::AdNetwork {
  public:
    void SetClientSideCallbacks(bool) override {}
    std::string AdvertiserId() override { return "none"; }
    void ValidateIntegration() override {}
    std::string Version() override { return "none"; }
    void SetUserId(const std::string&) override {}
    void Init(const std::string&) override {}
    void SetHandlers(engine::AdNetworkHandlers) override {}
    void LoadBanner(engine::BannerSize, engine::BannerPosition) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void LoadInterstitial() override {}
    // Both readiness answers are false, so GameAds turns requests down at its own check and never
    // gets as far as the empty show methods.
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial(const std::string&) override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo(const std::string&) override {}
    void OnPause(bool) override {}
};

constexpr long long kTicksPerMinute = 60 * GameTools::kTicksPerSecond;

}  // namespace

GameAds::~GameAds() {
    // The backend takes its handlers back from the network before anything they reach goes.
    adsMediation.reset();
}

void GameAds::Awake() {
    // A later copy goes before it registers anything, so the first one's event center is untouched.
    if (Service::IsSet<GameAds>()) {
        scene()->Destroy(gameObject());
        return;
    }
    // Made before Init so that the center is in place before any advert is requested.
    gameEventCenter = std::make_unique<GameEventCenter>();
    try {
        gameEventCenter->Initialization();
    } catch (const ServiceAlreadySetError&) {
        // A center without an advert service (left by something else): the outcomes go to that
        // one, which is where every subscriber finds the center.
        engine::Log().error("GameAds: another event center is registered already; announcing through it");
    }
    Analytics::Start();
    Init();
}

// Repeats the check of Awake because it is public and can be called by itself; Service::Set would
// throw on a second instance.
void GameAds::Init() {
    if (Service::IsSet<GameAds>()) {
        scene()->Destroy(gameObject());
        return;
    }
    Service::Set<GameAds>(this);
    // Only a root object is marked to survive scene changes; under a parent, the service's life
    // follows that parent.
    if (!gameObject()->parent()) scene()->DontDestroyOnLoad(gameObject());

    if (!adNetwork) {
        noNetwork_ = std::make_unique<NoAdNetwork>();
        adNetwork = noNetwork_.get();
    }
    // Both lambdas do no more than set an atomic flag, which is why they may run on the network's
    // thread. Game code must not be called from them; that is left to Update.
    adsMediation = std::make_unique<AdsMediationBackend>(
        *adNetwork, this, networkSettings.appKey, networkSettings.userId,
        [this] { OnWatchRewardBasedVideoCompleted(); }, [this] { OnCloseRewardVideo(); });
    adsMediation->Initialization();
    // The banner is requested at once but hidden straight away, then shown after kBannerDelay, 60
    // seconds later. The loading thus has that time to finish out of sight.
    RequestBanner();
    HideBanner();
    engine().tweens().Delay(gameObject(), kBannerDelay, [this] { ShowBanner(); });
    RequestInterstitial();
    RequestRewardBasedVideo();
}

// The backend goes first, so no network report arrives while the services are being withdrawn.
// Each service is unset only if it is this object's own: a later copy that destroys itself must
// leave the first one registered.
void GameAds::OnDestroy() {
    adsMediation.reset();
    if (Service::Get<GameAds>() == this) Service::Unset<GameAds>();
    if (gameEventCenter && Service::Get<GameEventCenter>() == gameEventCenter.get())
        Service::Unset<GameEventCenter>();
}

void GameAds::Update() {
    // The exchange reads and clears the flag in one step, so a close is settled once and one
    // reported just afterwards is kept for the next frame.
    if (!onCloseRewardVideoFlag.exchange(false)) return;
    Settle();
}

void GameAds::Settle() {
    // Read once, before anything is called: a subscriber or callback that asks for another video
    // resets this flag, and the event and the callback must agree on the outcome.
    const bool completed = rewardBasedVideoCompleted;
    // Copied: the callback may ask for the next video, which replaces the stored ones.
    const Callback callback = completed ? completeRewardVideoCallback : incompleteRewardVideoCallback;
    if (GameEventCenter* center = Service::Get<GameEventCenter>())
        center->Trigger(completed ? GameEventType::RewardVideoCompleted
                                  : GameEventType::RewardVideoIncompleted);
    if (callback) callback();
}

void GameAds::OnApplicationPause(bool paused) {
    if (adsMediation) adsMediation->OnPause(paused);
}

// There is one pair of callbacks, so a new accepted request replaces the previous pair. A refused
// request returns before touching the pair or the flags, leaving an earlier video's outcome
// intact.
void GameAds::ShowRewardBasedVideo(Callback complete, Callback incomplete) {
    if (!IsRewardBasedVideoLoaded()) {
        engine::Log().info("Reward based video ad is not ready yet");
        return;
    }
    // Both flags are cleared before the show, so a leftover reward or close from an earlier video
    // cannot be taken for this one's.
    rewardBasedVideoCompleted = false;
    onCloseRewardVideoFlag = false;
    completeRewardVideoCallback = std::move(complete);
    incompleteRewardVideoCallback = std::move(incomplete);
    adsMediation->ShowRewardBasedVideo();
}

bool GameAds::IsRewardBasedVideoLoaded() {
    return adsMediation && adsMediation->IsRewardBasedVideoLoaded();
}

bool GameAds::IsInterstitialLoaded() {
    if (!adsMediation || !adsMediation->IsInterstitialLoaded()) return false;
    const GameTools::DateTime now = GameTools::TrustedNow();
    const GameTools::DateTime last =
        GameTools::ReadPastTimestamp(LAST_INTER_TIME, {now.ticks - GameTools::kTicksPerDay, now.kind}, now);
    // The cast comes before the division to keep part minutes: 210 seconds gives 3.5, not 3. With
    // the default gap of 3, exactly 3 minutes is still refused and 3.5 passes. A last time one day
    // back gives 1440 minutes.
    const double minutes = static_cast<double>(now.ticks - last.ticks) / kTicksPerMinute;
    return minutes > durationBtwInterstitialInMin;
}

void GameAds::ShowInterstitial() {
    if (!IsInterstitialLoaded()) {
        engine::Log().info("Interstitial is not ready yet");
        return;
    }
    adsMediation->ShowInterstitial();
    // The gap of IsInterstitialLoaded counts from here.
    GameTools::WriteTimestamp(LAST_INTER_TIME, GameTools::TrustedNow());
}

void GameAds::RequestBanner() {
    engine::Log().info("Request Banner");
    if (adsMediation) adsMediation->RequestBanner();
}

void GameAds::ShowBanner() {
    if (adsMediation) adsMediation->ShowBanner();
}

void GameAds::HideBanner() {
    if (adsMediation) adsMediation->HideBanner();
}

void GameAds::DestroyBanner() {
    if (adsMediation) adsMediation->DestroyBanner();
}

void GameAds::RequestInterstitial() {
    engine::Log().info("Request Interstitial");
    if (adsMediation) adsMediation->RequestInterstitial();
}

void GameAds::RequestRewardBasedVideo() {
    engine::Log().info("Request RewardBasedVideo");
    if (adsMediation) adsMediation->RequestRewardBasedVideo();
}

void GameAds::ShowMediationTestSuite() {
    if (adsMediation) adsMediation->ShowMediationTestSuite();
}

// With a service already registered, that one is returned and the network and settings passed in
// are ignored. Otherwise both are set inside the scene's Build step, because Init reads them when
// it makes the backend.
GameAds* GameAds::Build(engine::Scene& scene, engine::AdNetwork* network, const AdNetworkSettings& settings) {
    if (GameAds* existing = Service::Get<GameAds>()) return existing;
    GameAds* ads = nullptr;
    scene.Build([&] {
        engine::GameObject* o = scene.CreateObject("GameAds");
        ads = o->AddComponent<GameAds>();
        ads->adNetwork = network;
        ads->networkSettings = settings;
    });
    return ads;
}

// Both functions look the service up at each call instead of holding a pointer, so they can be
// made before the service exists. Without one, the first answers false and the second does
// nothing.
FrameworkHooks::Adverts GameAds::FrameworkAdverts() {
    return {[] {
                GameAds* ads = Service::Get<GameAds>();
                return ads && ads->IsInterstitialLoaded();
            },
            [] {
                if (GameAds* ads = Service::Get<GameAds>()) ads->ShowInterstitial();
            }};
}
