/*
 * Writes each announced balance into the label and moves the icon only when the text's length
 * changes; messages without earnings, or arriving while no label is set, are ignored.
 */
#include "economy/coin_balance_manager.hpp"

#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "engine/runtime/broker.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"

void CoinBalanceManager::Awake() {
    if (isInited) return;
    isInited = true;
    engine().broker().Subscribe<EarningsChangeTrigger>(
        this, [this](const EarningsChangeTrigger& m) { OnEarningsChange(m); });
}

void CoinBalanceManager::OnEarningsChange(const EarningsChangeTrigger& message) {
    if (!earningsText || !message.earnings) return;
    earningsText->text = message.earnings->ToString();
    PlaceIcon();
}

void CoinBalanceManager::PlaceIcon() {
    const int length = static_cast<int>(earningsText->text.size());
    if (length == lastLenght) return;
    lastLenght = length;
    if (!coinIcon) return;
    // Half of the estimated width plus 10, to the left: 6 characters at font size 20 give (60 +
    // 10) x -0.5 = -35.
    const float x = (static_cast<float>(length) * earningsText->fontSize * 0.5f + 10.0f) * -0.5f;
    coinIcon->transform.localPosition = {x, 0, 0};
}
