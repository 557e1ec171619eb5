/*
 * Checks and pays prices against the balances that CurrencyController holds; nothing is stored
 * here. Price::money picks the balance and with it the field that counts: the big-number coins, or
 * the float amount for rubies and coin points. Pay is meant to follow a Yes from Afford, which
 * decides through CanPay.
 */
#include "game/actions/wallet.hpp"

#include "economy/currency_controller.hpp"

namespace game {

bool CanPay(const Price& price) {
    switch (price.money) {
        case Price::Money::None:
            return true;
        case Price::Money::Coins:
            return CurrencyController::HasEnoughCoin(price.coins);
        case Price::Money::Rubies:
            return CurrencyController::GetBalance(CurrencyController::kRuby) >= price.amount;
        case Price::Money::CoinPoints:
            return CurrencyController::GetBalance(CurrencyController::kCoin) >= price.amount;
    }
    // Reached only by a value outside the enum, which therefore counts as unaffordable.
    return false;
}

Verdict Afford(const Price& price, const char* coinsShort, const char* rubiesShort) {
    if (CanPay(price)) return Verdict::Yes();
    return Verdict::No(price.money == Price::Money::Rubies ? rubiesShort : coinsShort);
}

void Pay(const Price& price) {
    switch (price.money) {
        case Price::Money::None:
            break;
        case Price::Money::Coins:
            // Coins are compared again here, so a call without a passed check leaves a short
            // balance untouched. Pay returns nothing, so the caller cannot tell that from a
            // payment.
            if (CurrencyController::HasEnoughCoin(price.coins))
                CurrencyController::SubstractCoin(price.coins);
            break;
        case Price::Money::Rubies:
            CurrencyController::DebitBalance(CurrencyController::kRuby, price.amount);
            break;
        case Price::Money::CoinPoints:
            CurrencyController::DebitBalance(CurrencyController::kCoin, price.amount);
            break;
    }
}

void ReceiveCoins(const BigPartNumber& coins, bool forceSave) {
    CurrencyController::AddCoin(coins, forceSave);
}

void ReceiveCoins(const BigWholeNumber& coins) {
    CurrencyController::AddCoin(coins);
}

void ReceiveRubies(float rubies) {
    CurrencyController::CreditBalance(CurrencyController::kRuby, rubies);
}

void ReceiveSpeed(float speed) {
    CurrencyController::CreditBalance(CurrencyController::kSpeed, speed);
}

}  // namespace game
