#include "game/actions/shop_actions.hpp"

#include <string>

#include "ads/game_ads.hpp"
#include "ads/service.hpp"
#include "economy/game_configs.hpp"
#include "economy/game_tools.hpp"
#include "economy/utils.hpp"
#include "game/actions/board_actions.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_manager.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {

Price AirlinePrice(const ShopAirlineLvConfigData& row) {
    if (row.pricethousand < 0) return Price::Rubies(static_cast<float>(row.pricevalue));
    return Price::Coins(BigPartNumber(row.pricevalue, row.pricethousand));
}

bool AirlineOnOffer(int index) {
    const int next = Quorlan::Utils::GetUnlockedAirlineLevel() - 1;  // the row of the next level
    const auto& rows = GameConfigs::intance->shopAirlineLvConfig.dataArray;
    if (index < next || index >= static_cast<int>(rows.size())) return false;
    return index == next || rows[static_cast<size_t>(index)].pricethousand < 0;
}

Verdict BuyAirlineLevel::Check() const {
    // A level is sold once: a second press that comes before the rows were refreshed (two in one
    // frame), or a row the level has passed, buys nothing.
    if (!onOffer) return Verdict::Quietly("the row is not on offer");
    if (Quorlan::Utils::GetUnlockedAirlineLevel() >= index + 2)
        return Verdict::Quietly("airline level " + std::to_string(index + 2) + " is held already");
    return Afford(price, "Not enough coins", "Not enough rubies");
}

void BuyAirlineLevel::Run() const {
    Pay(price);
    Quorlan::Utils::SetUnlockedAirlineLevel(index + 2);
    if (HomeController* home = HomeController::instance; home && home->slotManager)
        home->slotManager->UpdateStartGoal();
}

Verdict WatchForShopMonster::Check() const {
    HomeController* home = HomeController::instance;
    if (!home || !home->parkingManager) return Verdict::Quietly("the home scene is not running");
    if (!home->parkingManager->GetEmptyPlace()) return Verdict::No(kNoSpaceToast);
    if (!Service::Get<GameAds>()) return Verdict::Quietly("there is no advert service");
    return Verdict::Yes();
}

void WatchForShopMonster::Run() const {
    // The video settles in a later frame; whatever asked for it may be gone by then (a scene
    // change), and a video watched to its end still pays.
    const int id = monsterId;
    Service::Get<GameAds>()->ShowRewardBasedVideo(
        onWatched ? onWatched : [id] { Grant(id); }, nullptr);
}

void WatchForShopMonster::Grant(int monsterId) {
    // The stamp closes the offer until it reopens hours later.
    GameTools::WriteTimestamp(GameTools::LAST_ADS_BUYPLANE_TIME, GameTools::TrustedNow());
    if (HomeController* home = HomeController::instance) home->CheckAndSpawnNewPlane(monsterId, true, true);
}

Verdict ExchangeSpeed::Check() const {
    return Afford(Price::CoinPoints(cost), kNoCoinsToast, kNoRubiesToast);
}

void ExchangeSpeed::Run() const {
    Pay(Price::CoinPoints(cost));
    ReceiveSpeed(speed);
}

}  // namespace game
