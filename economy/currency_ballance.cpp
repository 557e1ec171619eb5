#include "economy/currency_ballance.hpp"

#include <charconv>
#include <system_error>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/ui.hpp"

std::string CurrencyBallance::BalanceText(float balance) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, balance, std::chars_format::general, 7);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

void CurrencyBallance::Start() {
    Refresh();
    // Ends with the label (a label destroyed but not yet torn down stays quiet).
    CurrencyController::onBalanceChanged.Connect(this, &CurrencyBallance::Refresh);
}

void CurrencyBallance::Refresh() {
    // An object without a text label shows nothing.
    if (auto* label = GetComponent<engine::UIText>()) {
        label->text = BalanceText(CurrencyController::GetBalance(currencyIndex));
    }
}
