#pragma once
#include <string>

#include "economy/currency_controller.hpp"
#include "engine/runtime/object.hpp"

// A float-balance label: shows the balance of one currency in the text of its own object and
// refreshes on every credit and debit.
class CurrencyBallance : public engine::Component {
  public:
    int currencyIndex = CurrencyController::kRuby;

    void Start() override;

    // 25 as "25", 2.5 as "2.5": general format, at most seven significant digits.
    static std::string BalanceText(float balance);

  private:
    void Refresh();
};
