/*
 * Connects the event center's two video outcomes to the shared free-ruby offer. Awake takes an id,
 * Start delays the subscription, and OnDestroy removes by that id what Subscribe added.
 */
#include "ads/rewarded_video_call_back.hpp"

#include <memory>

#include "ads/game_event_center.hpp"
#include "ads/rewarded_video_offer.hpp"
#include "ads/service.hpp"
#include "economy/game_tools.hpp"
#include "framework/timer.hpp"

void RewardedVideoCallBack::Awake() {
    subscribeId = GameTools::GetIncreamentId();
}

void RewardedVideoCallBack::Start() {
    Timer::Schedule(this, kSubscribeDelay, [this] { Subscribe(); });
}

// Tried once: with no event center registered at that moment, the component stays unsubscribed.
// Both records carry the same id, and their callbacks capture nothing, so they do not depend on
// this object's memory.
void RewardedVideoCallBack::Subscribe() {
    GameEventCenter* center = Service::Get<GameEventCenter>();
    if (!center) return;
    center->Subscribe(
        GameEventType::RewardVideoCompleted,
        std::make_shared<AdsSubscriberData>(subscribeId, [] { rewarded_video_offer::GrantReward(); }));
    center->Subscribe(
        GameEventType::RewardVideoIncompleted,
        std::make_shared<AdsSubscriberData>(subscribeId, [] { rewarded_video_offer::ShowNotFinished(); }));
}

void RewardedVideoCallBack::OnDestroy() {
    if (GameEventCenter* center = Service::Get<GameEventCenter>()) {
        center->Unsubscribe(subscribeId, GameEventType::RewardVideoCompleted);
        center->Unsubscribe(subscribeId, GameEventType::RewardVideoIncompleted);
    }
}
