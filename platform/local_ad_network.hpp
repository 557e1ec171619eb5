#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "engine/runtime/ad_network.hpp"

namespace platform {

// The advert network of the desktop game: there is no advert server to reach, so it shows the
// game's own house adverts, and otherwise behaves as a real network does for the game. Loads take
// time and may find nothing (then they are tried again later), a rewarded video plays for a while
// before it earns its reward, the player may close an advert at any moment, and everything it has
// to report is delivered from its own thread.
//
// Its time is the game's: the main thread moves it on with Advance() every frame, so a headless run
// with a fixed seed loads and fills the same way every time. What it shows is read with state();
// HouseAdvertView draws it.
class LocalAdNetwork final : public engine::AdNetwork {
  public:
    struct Settings {
        double fillRate = 1;       // the share of loads that find an advert, 0 to 1
        double loadSeconds = 2;    // how long a load takes
        double retrySeconds = 30;  // the wait before a load that found none is tried again
        double videoSeconds = 15;  // how long a rewarded video plays before it earns its reward
        std::uint32_t seed = 0;    // which loads fill; 0 for a different draw every run
    };
    enum class Showing { None, Interstitial, Video };
    struct State {
        bool bannerShown = false;  // asked for, loaded and displayed: the strip is on screen
        bool interstitialReady = false;
        bool videoReady = false;
        Showing showing = Showing::None;
        double secondsLeft = 0;     // of the video on screen, until it earns its reward
        bool rewardEarned = false;  // the video on screen played to its end
        int interstitialsShown = 0;
        int videosShown = 0;
        bool paused = false;
    };
    // What a load that finds nothing reports.
    static constexpr int kNoFillCode = 509;

    explicit LocalAdNetwork(Settings settings);
    // Stops its thread; reports not yet delivered are dropped.
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void SetClientSideCallbacks(bool on) override;
    std::string AdvertiserId() override { return "local-house-adverts"; }
    void ValidateIntegration() override {}
    std::string Version() override { return "house adverts 1.0"; }
    void SetUserId(const std::string& userId) override;
    // Starts loading the first rewarded video; the network keeps one loaded from then on.
    void Init(const std::string& appKey) override;
    void SetHandlers(engine::AdNetworkHandlers handlers) override;

    void LoadBanner(engine::BannerSize size, engine::BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    // Starts loading one; after each one shown, and after a load that found nothing, the network
    // loads the next by itself.
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(const std::string& placement) override;

    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(const std::string& placement) override;

    // A paused game pauses the video on screen: it earns its reward after as many seconds of play.
    void OnPause(bool isPaused) override;

    // Main thread: the network's clock moves on to `now` (seconds of game time). Loads that are
    // due end, and a video that has played long enough earns its reward.
    void Advance(double now);
    // Waits until everything reported so far has been delivered. A frame that starts after it sees
    // every earlier report, which makes a headless run repeat exactly.
    void Flush();

    // The advert on screen plays to its end and is closed (a video earns its reward first).
    void Finish();
    // The player closes the advert on screen now: a video before its end earns nothing.
    void Close();
    // The back key while an advert is on screen: an interstitial closes, as its close button does;
    // a video plays on (its own close button ends it early). True when an advert was on screen:
    // the key was the advert's, and nothing beneath it may hear it.
    bool OnBackKey();

    // From now on: the share of loads that fill (a load waiting to be tried again starts at once
    // when it rises above nothing), and how long a load takes.
    void SetFillRate(double fillRate);
    void SetLoadSeconds(double seconds);

    State state() const;
    // Changes whenever what the network shows (the banner, the advert on screen) may have
    // changed; read without the lock, so that a view can see cheaply that nothing did. A video's
    // countdown moves without it.
    std::uint64_t ShownChanges() const { return shownChanges_.load(std::memory_order_relaxed); }

  private:
    using Report = std::function<void(const engine::AdNetworkHandlers&)>;
    // One kind of advert on its way: nothing asked, loading until `at`, waiting until `at` to be
    // tried again, or ready.
    struct Slot {
        enum class Phase { Idle, Loading, Waiting, Ready } phase = Phase::Idle;
        double at = 0;
    };
    enum class Kind { Banner, Interstitial, Video };

    void StartLoad(Slot& slot, double from);
    void EndLoad(Kind kind, Slot& slot);
    void EarnReward();
    void CloseShowing(bool toTheEnd);
    void ShownMayHaveChanged();
    void Post(Report report);
    void Deliver();

    // The network's state, as the main thread changes it.
    mutable std::mutex stateMutex_;
    Settings settings_;
    std::mt19937 random_;
    double now_ = 0;
    Slot banner_, interstitial_, video_;
    bool bannerDisplayed_ = false;
    bool interstitialWanted_ = false;  // the game asked for interstitials once; they keep coming
    Showing showing_ = Showing::None;
    std::string placement_;
    double videoEnd_ = 0;
    bool rewardEarned_ = false;
    int interstitialsShown_ = 0;
    int videosShown_ = 0;
    bool paused_ = false;
    std::atomic<std::uint64_t> shownChanges_{0};

    // The handlers are only called with this held, so none runs once SetHandlers has replaced it.
    std::mutex handlersMutex_;
    engine::AdNetworkHandlers handlers_;

    // Reports on their way to the network's thread.
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<Report> queue_;
    std::uint64_t posted_ = 0;
    std::uint64_t delivered_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above stands
};

}  // namespace platform
