#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"

struct EarningsChangeTrigger;

// The coin label: shows the balance each time it is announced, with the coin icon kept just left of
// the centred number (its width estimated at half the font size per character).
class CoinBalanceManager : public engine::Component {
  public:
    engine::GameObject* coinIcon = nullptr;
    engine::UIText* earningsText = nullptr;
    int lastLenght = 0;
    bool isInited = false;

    void Awake() override;

  private:
    void OnEarningsChange(const EarningsChangeTrigger& message);
    void PlaceIcon();
};
