/*
 * Decides when the free-ruby offer is open and pays its reward. Availability joins the stored
 * reward time with the advert service's readiness; GrantReward closes the circle by storing a new
 * time.
 */
#include "ads/rewarded_video_offer.hpp"

#include <string>

#include "ads/game_ads.hpp"
#include "ads/service.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_tools.hpp"
#include "framework/c_utils.hpp"
#include "framework/config_controller.hpp"
#include "framework/toast.hpp"

namespace rewarded_video_offer {

bool IsActionAvailable() {
    return CUtils::IsActionAvailable(kActionName, ConfigController::Current().rewardedVideoPeriod, true);
}

bool IsAdAvailable() {
    GameAds* ads = Service::Get<GameAds>();
    return ads && ads->IsRewardBasedVideoLoaded();
}

// The sleep is tested first, so the advert service is not asked while the offer sleeps.
bool IsAvailable() {
    return IsActionAvailable() && IsAdAvailable();
}

int SecondsLeft() {
    return CUtils::SecondsLeft(ConfigController::Current().rewardedVideoPeriod,
                               CUtils::GetActionDeltaTime(kActionName));
}

// Does not check the sleep itself: each call pays, so callers must call it once per finished
// video. An n of 1 reads "1 free ruby", and 5 reads "5 free rubies".
void GrantReward() {
    const int n = GameTools::GetAdRewardGem();
    Toast::Show("You got " + std::to_string(n) + " free " + (n == 1 ? "ruby" : "rubies"));
    CurrencyController::CreditBalance(CurrencyController::kRuby, static_cast<float>(n));
    CUtils::SetActionTime(kActionName);
}

void ShowNotFinished() {
    Toast::Show(kNotFinishedToast);
}

}  // namespace rewarded_video_offer
