/*
 * Connects a button to the free-ruby offer: a click checks the offer and the advert, then asks
 * GameAds for a rewarded video with callbacks of its own. The reward is granted through the
 * offer's functions and not by this component, so the outcome does not depend on the button still
 * existing.
 */
#include "ads/rewarded_video_button.hpp"

#include "ads/game_ads.hpp"
#include "ads/rewarded_video_offer.hpp"
#include "ads/service.hpp"
#include "engine/runtime/handle.hpp"
#include "framework/analytics.hpp"
#include "framework/sound.hpp"
#include "framework/toast.hpp"

namespace offer = rewarded_video_offer;

void RewardedVideoButton::Awake() {
    // A button assigned beforehand is kept; if none is found either, no click is connected.
    if (!button) button = gameObject()->GetComponent<engine::UIButton>();
    if (button) button->onClick.Connect(this, &RewardedVideoButton::OnClick);
}

bool RewardedVideoButton::IsActionAvailable() const {
    return offer::IsActionAvailable();
}

bool RewardedVideoButton::IsAdAvailable() const {
    return offer::IsAdAvailable();
}

bool RewardedVideoButton::IsAvailableToShow() const {
    return IsActionAvailable() && IsAdAvailable();
}

void RewardedVideoButton::OnClick() {
    if (!IsAvailableToShow()) {
        Toast::Show(offer::kNotAvailableToast);
    } else {
        Analytics::LogEvent("RubyShop", "WatchAdsForFreeRuby", 1);
        // The video settles in a later frame, when the button may be gone (a scene change): a
        // video watched to its end still pays.
        const engine::Weak<RewardedVideoButton> self = engine::WeakOf(this);
        Service::Get<GameAds>()->ShowRewardBasedVideo(
            [self] {
                offer::GrantReward();
                // Only the signal needs the button, so it alone is skipped once the button has
                // gone; the grant above has already happened.
                if (RewardedVideoButton* b = self.get()) b->onRewarded.Emit();
            },
            [] { offer::ShowNotFinished(); });
    }
    Sound::PlayButtonSound();
}
