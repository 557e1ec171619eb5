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
    if (refreshId_ != 0) return;
    // A label already destroyed but not yet torn down stays quiet.
    refreshId_ = CurrencyController::onBalanceChanged.Add([label = weak(this)] {
        if (CurrencyBallance* self = label.get()) self->Refresh();
    });
}

void CurrencyBallance::OnDestroy() {
    if (refreshId_ != 0) CurrencyController::onBalanceChanged.Remove(refreshId_);
    refreshId_ = 0;
}

void CurrencyBallance::Refresh() {
    // An object without a text label shows nothing.
    if (auto* label = GetComponent<engine::UIText>()) {
        label->text = BalanceText(CurrencyController::GetBalance(currencyIndex));
    }
}
