/*
 * Keeps a watch button and a countdown in step with the shared offer. A routine checks once a
 * second whether the button may show, while the countdown is started by Start, by a completed
 * video or by the return from the background, and hidden when it runs out. A click asks for a
 * video and learns nothing itself; the outcome arrives through the records AddEvents leaves under
 * subscribeId. Awake must take that id before the delayed subscription, and OnDestroy needs it to
 * remove the records.
 */
#include "ads/rewarded_video_group.hpp"

#include <memory>

#include "ads/game_ads.hpp"
#include "ads/game_event_center.hpp"
#include "ads/rewarded_video_offer.hpp"
#include "ads/service.hpp"
#include "economy/game_tools.hpp"
#include "framework/config_controller.hpp"
#include "framework/sound.hpp"
#include "framework/timer.hpp"
#include "framework/timer_text.hpp"

namespace offer = rewarded_video_offer;

void RewardedVideoGroup::Awake() {
    subscribeId = GameTools::GetIncreamentId();
    if (watchButton) watchButton->onClick.Connect(this, &RewardedVideoGroup::OnClick);
}

void RewardedVideoGroup::Start() {
    if (timerText) timerText->onCountDownComplete.Connect(this, &RewardedVideoGroup::OnCountDownComplete);
    Timer::Schedule(this, kSubscribeDelay, [this] { AddEvents(); });
    if (!IsAvailableToShow()) {
        if (buttonGroup) buttonGroup->SetActive(false);
        // The countdown starts here only when an advert is loaded but the offer sleeps. With no
        // advert loaded the text group is left as the layout set it, even during the sleep.
        if (IsAdAvailable() && !IsActionAvailable()) ShowTimerText(offer::SecondsLeft());
    }
    StartRoutine(CheckEverySecond());
}

engine::Routine RewardedVideoGroup::CheckEverySecond() {
    while (true) {
        co_await engine::WaitSeconds{kCheckEvery};
        IUpdate();
    }
}

void RewardedVideoGroup::AddEvents() {
    GameEventCenter* center = Service::Get<GameEventCenter>();
    if (!center) return;
    // Both callbacks capture this, so the records must not outlive the component; OnDestroy
    // removes them.
    center->Subscribe(GameEventType::RewardVideoCompleted,
                      std::make_shared<AdsSubscriberData>(subscribeId, [this] { OnWatchAdsSuccessfully(); }));
    center->Subscribe(GameEventType::RewardVideoIncompleted,
                      std::make_shared<AdsSubscriberData>(subscribeId, [this] { OnWatchAdsFailed(); }));
}

void RewardedVideoGroup::IUpdate() {
    if (buttonGroup) buttonGroup->SetActive(IsAvailableToShow());
}

void RewardedVideoGroup::OnClick() {
    if (GameAds* ads = Service::Get<GameAds>()) ads->ShowRewardBasedVideo(nullptr, nullptr);
    Sound::PlayButtonSound();
}

void RewardedVideoGroup::OnWatchAdsSuccessfully() {
    if (buttonGroup) buttonGroup->SetActive(false);
    // The whole period, not SecondsLeft: this way it does not matter whether another subscriber
    // has stored the reward time yet.
    ShowTimerText(ConfigController::Current().rewardedVideoPeriod);
}

void RewardedVideoGroup::OnWatchAdsFailed() {
    offer::ShowNotFinished();
}

void RewardedVideoGroup::ShowTimerText(int time) {
    if (!textGroup || !timerText) return;
    textGroup->SetActive(true);
    timerText->SetTime(time);
    timerText->Run();
}

void RewardedVideoGroup::OnCountDownComplete() {
    if (textGroup) textGroup->SetActive(false);
}

void RewardedVideoGroup::OnApplicationPause(bool paused) {
    // Back from the background: the countdown follows the clock, which ran on meanwhile.
    if (!paused && textGroup && textGroup->activeSelf()) ShowTimerText(offer::SecondsLeft());
}

void RewardedVideoGroup::OnDestroy() {
    if (GameEventCenter* center = Service::Get<GameEventCenter>()) {
        center->Unsubscribe(subscribeId, GameEventType::RewardVideoCompleted);
        center->Unsubscribe(subscribeId, GameEventType::RewardVideoIncompleted);
    }
}

bool RewardedVideoGroup::IsActionAvailable() const {
    return offer::IsActionAvailable();
}

bool RewardedVideoGroup::IsAdAvailable() const {
    return offer::IsAdAvailable();
}

bool RewardedVideoGroup::IsAvailableToShow() const {
    return IsActionAvailable() && IsAdAvailable();
}
