#pragma once
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/ad_network.hpp"

namespace testing_support {

// An advert network for tests: it notes every call the game makes, answers what the test sets,
// and reports only when the test tells it to, on the test's thread (or whichever calls Report).
class FakeAdNetwork final : public engine::AdNetwork {
  public:
    // What the network has now; the test sets them.
    bool interstitialReady = false;
    bool videoAvailable = false;

    // The calls the game made, in order: "Init 5be7a4c0", "ShowRewardedVideo RewardedVideo", ...
    std::vector<std::string> calls;
    bool handlersSet = false;

    // Calls one of the handlers the game registered, as the network reports; nothing before the
    // game registered them.
    template <class Pick, class... Args>
    void Report(Pick pick, Args&&... args) {
        std::lock_guard lock(mutex_);
        auto& handler = pick(handlers_);
        if (handler) handler(std::forward<Args>(args)...);
    }
    // The two reports of a rewarded video, in the order the network gives them.
    void Reward() {
        Report(
            [](auto& h) -> auto& { return h.rewardedVideoRewarded; },
            engine::AdReward{"RewardedVideo", "Ruby", 1});
    }
    void CloseVideo() {
        Report([](auto& h) -> auto& { return h.rewardedVideoClosed; });
    }

    void SetClientSideCallbacks(bool on) override {
        Note(std::string("SetClientSideCallbacks ") + (on ? "on" : "off"));
    }
    std::string AdvertiserId() override {
        Note("AdvertiserId");
        return "fake-advertiser";
    }
    void ValidateIntegration() override { Note("ValidateIntegration"); }
    std::string Version() override {
        Note("Version");
        return "fake 1.0";
    }
    void SetUserId(const std::string& id) override { Note("SetUserId " + id); }
    void Init(const std::string& appKey) override { Note("Init " + appKey); }
    void SetHandlers(engine::AdNetworkHandlers handlers) override {
        std::lock_guard lock(mutex_);
        handlers_ = std::move(handlers);
        handlersSet = static_cast<bool>(handlers_.rewardedVideoClosed);
    }
    void LoadBanner(engine::BannerSize, engine::BannerPosition position) override {
        Note(std::string("LoadBanner ") + (position == engine::BannerPosition::Bottom ? "bottom" : "top"));
    }
    void DisplayBanner() override { Note("DisplayBanner"); }
    void HideBanner() override { Note("HideBanner"); }
    void DestroyBanner() override { Note("DestroyBanner"); }
    void LoadInterstitial() override { Note("LoadInterstitial"); }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial(const std::string& placement) override {
        Note("ShowInterstitial " + placement);
        interstitialReady = false;
    }
    bool IsRewardedVideoAvailable() override { return videoAvailable; }
    void ShowRewardedVideo(const std::string& placement) override { Note("ShowRewardedVideo " + placement); }
    void OnPause(bool paused) override { Note(std::string("OnPause ") + (paused ? "true" : "false")); }

    // The calls noted since the last time, for order checks step by step.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  private:
    void Note(std::string call) { calls.push_back(std::move(call)); }
    std::mutex mutex_;
    engine::AdNetworkHandlers handlers_;
};

}  // namespace testing_support
