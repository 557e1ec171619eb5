#include "game/actions/boost_actions.hpp"

#include "ads/game_ads.hpp"
#include "ads/rewarded_video_offer.hpp"
#include "ads/service.hpp"
#include "game/actions/board_actions.hpp"
#include "game/actions/wallet.hpp"
#include "game/panels/speed_x2_dialog.hpp"

namespace game {

Verdict WatchAdvert::Check() const {
    GameAds* ads = Service::Get<GameAds>();
    if (!ads || !ads->IsRewardBasedVideoLoaded()) return Verdict::No(kNoAdvertToast);
    return Verdict::Yes();
}

void WatchAdvert::Run() const {
    Service::Get<GameAds>()->ShowRewardBasedVideo(onWatched, onNotFinished);
}

Verdict BuyBoost::Check() const {
    return Afford(Price::Rubies(static_cast<float>(price)), kNoCoinsToast, kNoRubiesToast);
}

void BuyBoost::Run() const {
    Pay(Price::Rubies(static_cast<float>(price)));
    SpeedX2Dialog::AddBoost();
}

Verdict TakeFreeRubies::Check() const {
    if (!rewarded_video_offer::IsAvailable()) return Verdict::No(rewarded_video_offer::kNotAvailableToast);
    return Verdict::Yes();
}

void TakeFreeRubies::Run() const {
    // The video settles in a later frame; what asked for it may be gone by then, and the rubies
    // are paid all the same.
    WatchAdvert{[after = onRewarded] {
                    rewarded_video_offer::GrantReward();
                    if (after) after();
                },
                [] { rewarded_video_offer::ShowNotFinished(); }}
        .Run();
}

}  // namespace game
