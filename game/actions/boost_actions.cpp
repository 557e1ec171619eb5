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
    if (!rewarded_video_offer::IsActionAvailable() || !rewarded_video_offer::IsAdAvailable())
        return Verdict::No(rewarded_video_offer::kNotAvailableToast);
    return Verdict::Yes();
}

void TakeFreeRubies::Run() const {
    WatchAdvert{[] { rewarded_video_offer::GrantReward(); }, [] { rewarded_video_offer::ShowNotFinished(); }}
        .Run();
}

}  // namespace game
