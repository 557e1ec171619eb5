#pragma once
#include <functional>

#include "economy/config_rows.hpp"
#include "game/actions/player_action.hpp"
#include "game/actions/wallet.hpp"

namespace game {

// The shop's rows of monsters sold for coins or rubies are BuyMonster in a gift box
// (board_actions.hpp); the rows below are the shop's own.

// What an airline level costs: rubies where its row's thousands are negative, coins otherwise.
Price AirlinePrice(const ShopAirlineLvConfigData& row);
// Whether the shop offers the airline level of row `index` now: the next level, and any later one
// sold for rubies (coin levels are bought in order). The held ones are not on offer.
bool AirlineOnOffer(int index);

// The airline level of row `index` (level index + 2), sold once, when the level before it is held.
struct BuyAirlineLevel {
    int index = 0;
    Price price;
    bool onOffer = true;  // the row the shop offers now
    Verdict Check() const;
    void Run() const;
};

// The shop's advert row: a video watched to its end gives a monster of the row's tier in a gift
// box, and the row sleeps for hours.
struct WatchForShopMonster {
    int monsterId = 0;
    // Called for a video watched to its end; Grant(monsterId) when none is given.
    std::function<void()> onWatched;
    Verdict Check() const;
    void Run() const;
    // The reward: the row's sleep starts, and the monster arrives.
    static void Grant(int monsterId);
};

// Speed bought with the coin points, at the exchange's rate.
struct ExchangeSpeed {
    float speed = 0;
    float cost = 0;
    Verdict Check() const;
    void Run() const;
};

}  // namespace game
