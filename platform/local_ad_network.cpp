/*
 * Plays the part of an ad network on a clock that moves only through Advance. Banner, interstitial
 * and video each have a slot that goes from loading to ready, or to waiting and loading again when
 * there was no fill; showing an interstitial or video uses its slot up, and closing it starts the
 * next load. State is guarded by stateMutex_. Results reach the game as reports, queued by Post
 * and run in order on the network's own thread without stateMutex_, so a handler may call back
 * into the network's state methods.
 */
#include "platform/local_ad_network.hpp"

#include <algorithm>
#include <utility>

#include "engine/runtime/log.hpp"

namespace platform {

namespace {

using engine::AdError;
using engine::AdNetworkHandlers;
using engine::AdReward;

// Calls one handler if the game gave it.
template <class Handler, class... Args>
void Call(const Handler& handler, Args&&... args) {
    if (handler) handler(std::forward<Args>(args)...);
}

const AdError kNoFill{LocalAdNetwork::kNoFillCode, "No fill: the network has no advert to show now"};

}  // namespace

// A seed of 0 asks the system for a random one; another seed repeats the same draws. The thread
// runs Deliver at once, so the members Deliver uses must be declared before thread_.
LocalAdNetwork::LocalAdNetwork(Settings settings)
    : settings_(settings),
      random_(settings.seed ? settings.seed : std::random_device{}()),
      thread_([this] { Deliver(); }) {}

LocalAdNetwork::~LocalAdNetwork() {
    {
        // Set under the queue's lock so that the thread cannot check it, miss the wake-up and then
        // sleep for good. The join waits for a report being delivered; those still queued are
        // dropped.
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueChanged_.notify_all();
    thread_.join();
}

void LocalAdNetwork::SetClientSideCallbacks(bool on) {
    engine::Log().debug("House adverts: rewards reported to the {}", on ? "game" : "game's server");
}

void LocalAdNetwork::SetUserId(const std::string& userId) {
    engine::Log().debug("House adverts: user {}", userId);
}

void LocalAdNetwork::Init(const std::string& appKey) {
    engine::Log().info("House adverts: started for {}", appKey);
    std::lock_guard lock(stateMutex_);
    // Only the video loads unasked. Starting from Idle alone makes a second Init harmless to a
    // load under way or a ready video.
    if (video_.phase == Slot::Phase::Idle) StartLoad(video_, now_);
}

void LocalAdNetwork::SetHandlers(AdNetworkHandlers handlers) {
    std::lock_guard lock(handlersMutex_);
    handlers_ = std::move(handlers);
}

void LocalAdNetwork::LoadBanner(engine::BannerSize, engine::BannerPosition) {
    std::lock_guard lock(stateMutex_);
    if (banner_.phase == Slot::Phase::Idle) StartLoad(banner_, now_);
}

void LocalAdNetwork::DisplayBanner() {
    std::lock_guard lock(stateMutex_);
    // This is only the wish: state() reports the banner as shown once its slot is ready too, so
    // display and load may come in either order.
    bannerDisplayed_ = true;
    ShownMayHaveChanged();
}

void LocalAdNetwork::HideBanner() {
    std::lock_guard lock(stateMutex_);
    bannerDisplayed_ = false;
    ShownMayHaveChanged();
}

void LocalAdNetwork::DestroyBanner() {
    std::lock_guard lock(stateMutex_);
    // A fresh slot forgets a load under way, which then ends without a report, and lets LoadBanner
    // start anew.
    banner_ = {};
    bannerDisplayed_ = false;
    ShownMayHaveChanged();
}

void LocalAdNetwork::LoadInterstitial() {
    std::lock_guard lock(stateMutex_);
    // Remembered so that CloseShowing can load the next interstitial without being asked.
    interstitialWanted_ = true;
    if (interstitial_.phase == Slot::Phase::Idle) StartLoad(interstitial_, now_);
}

bool LocalAdNetwork::IsInterstitialReady() {
    std::lock_guard lock(stateMutex_);
    return interstitial_.phase == Slot::Phase::Ready;
}

void LocalAdNetwork::ShowInterstitial(const std::string& placement) {
    std::lock_guard lock(stateMutex_);
    // A refused show changes nothing, and the game learns of it through a report, not from this
    // call.
    if (interstitial_.phase != Slot::Phase::Ready || showing_ != Showing::None) {
        Post([](const AdNetworkHandlers& h) {
            Call(h.interstitialShowFailed, AdError{520, "No interstitial is ready to show"});
        });
        return;
    }
    interstitial_ = {};
    showing_ = Showing::Interstitial;
    ShownMayHaveChanged();
    placement_ = placement;
    ++interstitialsShown_;
    Post([](const AdNetworkHandlers& h) {
        Call(h.interstitialOpened);
        Call(h.interstitialShowSucceeded);
    });
}

bool LocalAdNetwork::IsRewardedVideoAvailable() {
    std::lock_guard lock(stateMutex_);
    return video_.phase == Slot::Phase::Ready;
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& placement) {
    std::lock_guard lock(stateMutex_);
    if (video_.phase != Slot::Phase::Ready || showing_ != Showing::None) {
        Post([](const AdNetworkHandlers& h) {
            Call(h.rewardedVideoShowFailed, AdError{520, "No rewarded video is available to show"});
        });
        return;
    }
    video_ = {};
    showing_ = Showing::Video;
    ShownMayHaveChanged();
    placement_ = placement;
    // Measured on the network's clock: shown at 10 with 5 seconds to run, the video ends at 15.
    videoEnd_ = now_ + settings_.videoSeconds;
    rewardEarned_ = false;
    ++videosShown_;
    // One report makes all three calls, so they keep this order and no other report comes between
    // them.
    Post([](const AdNetworkHandlers& h) {
        Call(h.rewardedVideoAvailabilityChanged, false);
        Call(h.rewardedVideoOpened);
        Call(h.rewardedVideoStarted);
    });
}

void LocalAdNetwork::OnPause(bool isPaused) {
    std::lock_guard lock(stateMutex_);
    paused_ = isPaused;
}

void LocalAdNetwork::Advance(double now) {
    std::lock_guard lock(stateMutex_);
    // A paused game's video waits: its end moves on with the clock.
    if (paused_ && showing_ == Showing::Video && !rewardEarned_) videoEnd_ += std::max(0.0, now - now_);
    // The clock never runs backwards. This comes after the pause step, which needs the old time:
    // with the clock at 10 and the end at 15, a paused step to 13 moves the end to 18 and 5
    // seconds remain.
    now_ = std::max(now_, now);
    const std::pair<Kind, Slot*> slots[] = {
        {Kind::Banner, &banner_}, {Kind::Interstitial, &interstitial_}, {Kind::Video, &video_}};
    // A long step goes through what was due within it, each thing at its own time.
    for (auto [kind, slot] : slots) {
        // With loads of 2 seconds and retries after 10, a load begun at 0 and a single step to 15
        // gives: no fill at 2, a new load at 12, its result at 14. Each pass moves the slot's time
        // on by at least a millisecond or makes it ready, so the loop ends.
        while (slot->phase == Slot::Phase::Waiting || slot->phase == Slot::Phase::Loading) {
            if (slot->at > now_) break;
            if (slot->phase == Slot::Phase::Waiting)
                StartLoad(*slot, slot->at);
            else
                EndLoad(kind, *slot);
        }
    }
    if (showing_ == Showing::Video && !rewardEarned_ && videoEnd_ <= now_) EarnReward();
}

void LocalAdNetwork::Finish() {
    std::lock_guard lock(stateMutex_);
    // The reward must come first: closing clears showing_, and the game should hear of the end and
    // the reward before the close.
    if (showing_ == Showing::Video && !rewardEarned_) EarnReward();
    CloseShowing(true);
}

void LocalAdNetwork::Close() {
    std::lock_guard lock(stateMutex_);
    CloseShowing(false);
}

bool LocalAdNetwork::OnBackKey() {
    std::lock_guard lock(stateMutex_);
    if (showing_ == Showing::None) return false;
    // A video swallows the key and plays on; an interstitial closes.
    if (showing_ == Showing::Interstitial) CloseShowing(false);
    return true;
}

void LocalAdNetwork::SetFillRate(double fillRate) {
    std::lock_guard lock(stateMutex_);
    settings_.fillRate = std::clamp(fillRate, 0.0, 1.0);
    // At rate 0 a retry cannot succeed, so waiting slots keep their time. Otherwise they load now,
    // while loads under way meet the new rate when they end.
    if (settings_.fillRate <= 0) return;
    for (Slot* slot : {&banner_, &interstitial_, &video_})
        if (slot->phase == Slot::Phase::Waiting) StartLoad(*slot, now_);
}

void LocalAdNetwork::SetLoadSeconds(double seconds) {
    std::lock_guard lock(stateMutex_);
    settings_.loadSeconds = std::max(0.0, seconds);
}

LocalAdNetwork::State LocalAdNetwork::state() const {
    std::lock_guard lock(stateMutex_);
    State s;
    s.bannerShown = bannerDisplayed_ && banner_.phase == Slot::Phase::Ready;
    s.interstitialReady = interstitial_.phase == Slot::Phase::Ready;
    s.videoReady = video_.phase == Slot::Phase::Ready;
    s.showing = showing_;
    s.secondsLeft = showing_ == Showing::Video && !rewardEarned_ ? std::max(0.0, videoEnd_ - now_) : 0;
    s.rewardEarned = showing_ == Showing::Video && rewardEarned_;
    s.interstitialsShown = interstitialsShown_;
    s.videosShown = videosShown_;
    s.paused = paused_;
    return s;
}

// With stateMutex_ held, from here on.

void LocalAdNetwork::ShownMayHaveChanged() {
    // Relaxed order is enough because the counter only says "look again"; the state itself is read
    // under stateMutex_. A count too many costs just one extra look.
    shownChanges_.fetch_add(1, std::memory_order_relaxed);
}

void LocalAdNetwork::StartLoad(Slot& slot, double from) {
    ShownMayHaveChanged();  // a banner loading again is off the screen
    slot.phase = Slot::Phase::Loading;
    // A load takes some time, however short it is set: one step of the clock never loads twice.
    slot.at = from + std::max(settings_.loadSeconds, 1e-3);
}

void LocalAdNetwork::EndLoad(Kind kind, Slot& slot) {
    // Every load draws, filled or not, so that one run's draws never depend on the fill rate.
    const bool filled = std::uniform_real_distribution<double>(0, 1)(random_) < settings_.fillRate;
    ShownMayHaveChanged();
    if (!filled) {
        slot.phase = Slot::Phase::Waiting;
        // Counted from the load's own end, not from now_, so a long step can still fit the retries
        // due within it.
        slot.at += std::max(settings_.retrySeconds, 1e-3);
    } else {
        slot.phase = Slot::Phase::Ready;
    }
    switch (kind) {
        case Kind::Banner:
            Post([filled](const AdNetworkHandlers& h) {
                if (filled)
                    Call(h.bannerLoaded);
                else
                    Call(h.bannerLoadFailed, kNoFill);
            });
            break;
        case Kind::Interstitial:
            Post([filled](const AdNetworkHandlers& h) {
                if (filled)
                    Call(h.interstitialReady);
                else
                    Call(h.interstitialLoadFailed, kNoFill);
            });
            break;
        case Kind::Video:
            // A video that found nothing stays unavailable, which the game already knows.
            if (filled)
                Post([](const AdNetworkHandlers& h) { Call(h.rewardedVideoAvailabilityChanged, true); });
            break;
    }
}

void LocalAdNetwork::EarnReward() {
    rewardEarned_ = true;
    // The placement is copied now, since a later show may have changed placement_ by the time the
    // report runs.
    Post([reward = AdReward{placement_, "Reward", 1}](const AdNetworkHandlers& h) {
        Call(h.rewardedVideoEnded);
        Call(h.rewardedVideoRewarded, reward);
    });
}

void LocalAdNetwork::CloseShowing(bool toTheEnd) {
    // Cleared at once, so a second close finds None and neither reports nor loads again.
    const Showing was = std::exchange(showing_, Showing::None);
    if (was == Showing::None) return;
    ShownMayHaveChanged();
    // The next one of the kind is on its way at once.
    if (was == Showing::Video) {
        StartLoad(video_, now_);
        Post([](const AdNetworkHandlers& h) { Call(h.rewardedVideoClosed); });
    } else {
        if (interstitialWanted_) StartLoad(interstitial_, now_);
        Post([](const AdNetworkHandlers& h) { Call(h.interstitialClosed); });
    }
    engine::Log().debug("House adverts: {} closed{}", was == Showing::Video ? "video" : "interstitial",
                        toTheEnd || rewardEarned_ ? "" : " before its end");
}

void LocalAdNetwork::Post(Report report) {
    {
        // Often taken with stateMutex_ held, so code holding queueMutex_ must never ask for
        // stateMutex_, or the two could deadlock.
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(report));
        ++posted_;
    }
    queueChanged_.notify_all();
}

void LocalAdNetwork::Flush() {
    std::unique_lock lock(queueMutex_);
    // Only reports made before this call count: with 7 posted and 5 delivered it waits for the
    // seventh, whatever is posted meanwhile. Not for use inside a handler, whose own report counts
    // as delivered only after it returns.
    const std::uint64_t target = posted_;
    queueChanged_.wait(lock, [&] { return delivered_ >= target || stopping_; });
}

// The network's thread: delivers the reports in the order they were made.
void LocalAdNetwork::Deliver() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queueChanged_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Report report = std::move(queue_.front());
        queue_.pop_front();
        // Released while the handler runs, so that it can post new reports and others need not
        // wait for it.
        lock.unlock();
        {
            // Held for the whole report, so when SetHandlers returns to another thread, the old
            // handlers are no longer running.
            std::lock_guard handlers(handlersMutex_);
            report(handlers_);
        }
        lock.lock();
        // Counted after the handlers have returned, which is what lets Flush promise that they
        // ran.
        ++delivered_;
        queueChanged_.notify_all();
    }
}

}  // namespace platform
