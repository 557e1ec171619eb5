#pragma once
#include <cstdint>
#include <string>

#include "engine/runtime/input_field.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class Panel;

// The speed exchange: the simple "coin" balance bought into "speed" at CONVERSION_RATE coins a
// unit. The player types the amount of speed wanted; the cost under it follows every keystroke.
// Only a whole number the size of a 32-bit integer is taken: anything else (a number too large,
// or the one negative number whose size does not fit) is refused and the field goes back to the
// last amount it held, so the cost can neither overflow nor turn negative.
class ExchangeSpeedDialog : public engine::Component {
  public:
    static constexpr std::int32_t CONVERSION_RATE = 10000;
    static constexpr const char* kExchangeButtonName = "exchange-convert";  // Button.exchange-convert

    engine::UIText* valueTxt = nullptr;           // the coin cost of the amount
    engine::UIText* conversionRateTxt = nullptr;  // the coins one unit costs
    engine::InputField* amountInput = nullptr;
    engine::UIButton* exchangeButton = nullptr;
    float amount = 0;  // the last amount read from the field, never negative
    Panel* panel = nullptr;

    // Fills the panel's content and puts this component on the panel.
    static void Build(engine::Scene& scene, Panel& panel);

    // The amount and the field keep what was last entered: an exchange is easily repeated.
    void ShowDialog();
    void OnValueChanged();
    void ExchangeClick();

    float Cost() const { return amount * static_cast<float>(CONVERSION_RATE); }
    // A float as the cost line writes it: whole numbers without a point, as far as a float holds
    // them exactly.
    static std::string FloatText(float value);

  private:
    std::string lastValidText_;
};

}  // namespace game
