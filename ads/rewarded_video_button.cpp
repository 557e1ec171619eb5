/*
 * Answers a click with a check, then a rewarded video, then a signal once the reward has been
 * paid. The two steps come from the installed offer or, failing that, from OwnOffer, which goes
 * through rewarded_video_offer and GameAds.
 */
#include "ads/rewarded_video_button.hpp"

#include <utility>

#include "ads/game_ads.hpp"
#include "ads/rewarded_video_offer.hpp"
#include "ads/service.hpp"
#include "engine/runtime/handle.hpp"
#include "framework/analytics.hpp"
#include "framework/sound.hpp"
#include "framework/toast.hpp"

namespace offer = rewarded_video_offer;

void RewardedVideoButton::Awake() {
    if (!button) button = gameObject()->GetComponent<engine::UIButton>();
    if (button) button->onClick.Connect(this, &RewardedVideoButton::OnClick);
}

bool RewardedVideoButton::IsAvailableToShow() const {
    return offer::IsAvailable();
}

// The first step returns true for a refusal, not for success. The second relies on it: the service
// pointer is used without a test because IsAvailable has just found the service present.
RewardedVideoButton::Offer RewardedVideoButton::OwnOffer() {
    return {[] {
                if (offer::IsAvailable()) return false;
                Toast::Show(offer::kNotAvailableToast);
                return true;
            },
            [](std::function<void()> rewarded) {
                Service::Get<GameAds>()->ShowRewardBasedVideo(
                    [rewarded = std::move(rewarded)] {
                        // The reward is granted first, so whoever hears onRewarded finds the
                        // rubies credited and the offer asleep.
                        offer::GrantReward();
                        rewarded();
                    },
                    [] { offer::ShowNotFinished(); });
            }};
}

void RewardedVideoButton::OnClick() {
    // Here offer is the member, while offer:: elsewhere is the namespace alias. The installed
    // steps are used only as a pair; if either is empty, both come from OwnOffer.
    const Offer taken = offer.refused && offer.run ? offer : OwnOffer();
    if (!taken.refused()) {
        Analytics::LogEvent("RubyShop", "WatchAdsForFreeRuby", 1);
        // The video settles in a later frame, when the button may be gone (a scene change): a
        // video watched to its end still pays.
        const engine::Weak<RewardedVideoButton> self = engine::WeakOf(this);
        taken.run([self] {
            if (RewardedVideoButton* b = self.get()) b->onRewarded.Emit();
        });
    }
    Sound::PlayButtonSound();
}
