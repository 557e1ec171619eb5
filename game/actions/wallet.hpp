#pragma once
#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "game/actions/player_action.hpp"

namespace game {

// What an action costs, in one of the player's moneys.
struct Price {
    enum class Money {
        None,
        Coins,  // the big coin balance that laps pay into
        Rubies,
        CoinPoints,  // the small "coin" balance that the exchange of speed is paid from
    };
    Money money = Money::None;
    BigPartNumber coins;  // for Coins
    float amount = 0;     // for Rubies and CoinPoints

    static Price Free() { return {}; }
    static Price Coins(const BigPartNumber& coins) { return {Money::Coins, coins, 0}; }
    static Price Rubies(float rubies) { return {Money::Rubies, {}, rubies}; }
    static Price CoinPoints(float points) { return {Money::CoinPoints, {}, points}; }
};

// The one path by which actions debit and credit the balances. A debit of coins is written at once;
// rubies and points are committed at the end of the frame with the board they paid for, so that a
// game killed at any moment keeps both or neither.
bool CanPay(const Price& price);
// Yes, or the toast for the money that is short (coins and points share theirs).
Verdict Afford(const Price& price, const char* coinsShort, const char* rubiesShort);
// After a check that passed: nothing is debited from a balance that is short.
void Pay(const Price& price);

// Income that arrives often (laps) waits up to a second for its save unless forced.
void ReceiveCoins(const BigPartNumber& coins, bool forceSave);
void ReceiveCoins(const BigWholeNumber& coins);
void ReceiveRubies(float rubies);
void ReceiveSpeed(float speed);

}  // namespace game
