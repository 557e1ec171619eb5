/*
 * Lets the player type how much speed to buy and pays for it in coins, keeping the field's text,
 * `amount` and the cost line in step. Build lays out the page and connects the field to
 * OnValueChanged and the button to ExchangeClick. A change of the text either updates the amount,
 * the remembered text and the cost together, or is undone by putting the remembered text back.
 * ExchangeClick does no parsing of its own: it sends the current amount and its cost to Attempt,
 * and leaves the panel only when that succeeds.
 */
#include "game/panels/exchange_speed_dialog.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"
#include "game/actions/shop_actions.hpp"
#include "game/panels/panel.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

constexpr engine::Vec2 kFieldSize{300, 72};
constexpr engine::Vec2 kButtonSize{260, 80};
constexpr float kIconSize = 52;
constexpr engine::Color kFieldGround = engine::Color::Rgba8(255, 250, 236);
constexpr engine::Color kFieldEdge = engine::Color::Rgba8(120, 104, 170);
constexpr engine::Color kHint = engine::Color::Rgba8(150, 140, 170);

// A picture and a number side by side, centred together on `at`.
engine::UIText* AddIconNumber(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                              const std::string& icon, engine::Vec2 at, float width) {
    engine::GameObject* pair = AddPanelChild(scene, parent, name, at);
    // Icon and number together fill `width` exactly. For 220 the icon spans -110 to -58 and the
    // number's box -46 to 110, which leaves a gap of 12 between them.
    AddPanelIcon(scene, pair, "Icon", icon, {-width / 2 + kIconSize / 2, 0}, kIconSize);
    engine::UIText* number =
        w::AddText(scene, pair, "Value", "", {kIconSize / 2 + 6, 0}, {width - kIconSize - 12, 56}, 40);
    number->SetStyle(text_styles::kIconNumber);
    return number;
}

}  // namespace

void ExchangeSpeedDialog::Build(engine::Scene& scene, Panel& panel) {
    auto* self = panel.gameObject()->AddComponent<ExchangeSpeedDialog>();
    self->panel = &panel;
    scene.Build([&] {
        const auto [content, area] = panel.TakeContent();
        // Positions count from the content's centre with y growing downwards, so the upper edge
        // lies at minus half the height.
        const float top = -area.y / 2;

        // The rate: so many coins for one unit of speed.
        w::AddText(scene, content, "RateCaption", "Rate", {-230, top + 34}, {120, 44}, 28)->bold = true;
        self->conversionRateTxt = AddIconNumber(scene, content, "Rate", "Icons/coin", {-40, top + 34}, 220);
        w::AddText(scene, content, "RateEquals", "= 1", {125, top + 34}, {80, 44}, 36)->bold = true;
        AddPanelIcon(scene, content, "RateSpeed", "Icons/speed", {195, top + 34}, kIconSize);

        // The field for the amount, a framed white box with its caret.
        w::AddText(scene, content, "AmountCaption", "Speed to buy", {0, top + 96}, {area.x, 40}, 26);
        engine::GameObject* box = AddPanelChild(scene, content, "Amount", {0, top + 150});
        auto* edge = box->AddComponent<engine::UIImage>();
        // The edge is 6 larger than the field in both directions, so a border 3 wide shows all
        // round the field that lies on top of it.
        edge->size = {kFieldSize.x + 6, kFieldSize.y + 6};
        edge->color = kFieldEdge;
        edge->cornerRadius = 14;
        engine::GameObject* fieldObject = AddPanelChild(scene, box, "Input", {0, 0});
        self->amountInput = fieldObject->AddComponent<engine::InputField>();
        self->amountInput->size = kFieldSize;
        self->amountInput->color = kFieldGround;
        self->amountInput->cornerRadius = 12;
        self->amountInput->contentType = engine::InputField::ContentType::IntegerNumber;
        self->amountInput->textComponent =
            w::AddText(scene, fieldObject, "Text", "", {0, 0}, {kFieldSize.x - 36, 60}, 40);
        self->amountInput->textComponent->align = engine::TextAlign::Left;
        self->amountInput->textComponent->bold = true;
        self->amountInput->placeholder = w::AddText(scene, fieldObject, "Placeholder", "Type an amount",
                                                    {0, 0}, {kFieldSize.x - 36, 60}, 28);
        self->amountInput->placeholder->color = kHint;
        self->amountInput->caret =
            AddPanelChild(scene, fieldObject, "Caret", {0, 0})->AddComponent<engine::UIImage>();
        self->amountInput->caret->size = {3, 44};
        self->amountInput->caret->color = w::kInk;
        self->amountInput->onValueChanged.Connect(self, &ExchangeSpeedDialog::OnValueChanged);

        // What it costs, and the button that pays.
        w::AddText(scene, content, "CostCaption", "Cost", {-170, top + 226}, {120, 44}, 28)->bold = true;
        self->valueTxt = AddIconNumber(scene, content, "Cost", "Icons/coin", {50, top + 226}, 300);
        self->valueTxt->text = "0";
        self->valueTxt->SetStyle(text_styles::kCost);
        self->exchangeButton = w::AddButton(scene, content, kButtonPrefix + std::string(kExchangeButtonName),
                                            "Exchange", {0, area.y / 2 - kButtonSize.y / 2 - 6}, kButtonSize);
        self->exchangeButton->onClick.Connect(self, &ExchangeSpeedDialog::ExchangeClick);
    });
}

void ExchangeSpeedDialog::ShowDialog() {
    conversionRateTxt->text = std::to_string(CONVERSION_RATE);
    // The field is ready for the keyboard as soon as the panel opens.
    amountInput->ActivateInputField();
}

void ExchangeSpeedDialog::OnValueChanged() {
    const std::string text = amountInput->text();
    // Both texts are steps on the way to a number. Parsing would refuse them, and the field could
    // then neither be cleared nor begin with a minus sign. They count as 0 and become the text to
    // fall back on.
    if (text.empty() || text == "-") {
        amount = 0;
        lastValidText_ = text;
        valueTxt->text = "0";
        return;
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Three refusals: a number out of range such as "2147483648", characters left over after the
    // digits, and -2147483648, which parses but has no positive counterpart in 32 bits, so
    // negating it below would overflow.
    if (error != std::errc() || stop != end || value == std::numeric_limits<std::int32_t>::min()) {
        engine::Log().debug("Exchange amount '{}' refused; keeping '{}'", text, lastValidText_);
        // Restored without a notification, so this handler is not entered again. `amount` and the
        // cost were not touched and still belong to the restored text.
        amountInput->SetTextWithoutNotify(lastValidText_);
        return;
    }
    if (value < 0) {
        // A negative entry is taken by its size: "-25" becomes 25, and the field is rewritten to
        // match.
        value = -value;
        amountInput->SetTextWithoutNotify(std::to_string(value));
    }
    amount = static_cast<float>(value);
    // Read back from the field because `text` may still hold the minus sign that was just removed.
    lastValidText_ = amountInput->text();
    valueTxt->text = FloatText(Cost());
}

void ExchangeSpeedDialog::ExchangeClick() {
    // Once an exchange has paid the panel is closing: a second press in that moment pays nothing.
    if (panel && !panel->IsShown()) return;
    Sound::PlayEffect(Sound::Others::Buy);
    // A refused exchange leaves the panel open with the amount as it was.
    if (!Attempt(ExchangeSpeed{amount, Cost()})) {
        // The press took the keyboard from the field; the player will want to change the amount.
        amountInput->ActivateInputField();
        return;
    }
    if (panel) panel->Exit();
}

std::string ExchangeSpeedDialog::FloatText(float value) {
    // Costs are whole multiples of the rate and are written in full; only a number too large to
    // read in full goes to powers of ten.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15f) {
        // Below 1e15 there are at most 15 digits and a sign, so 32 characters are plenty. The
        // largest amount costs about 2.1e13 and is therefore still written in full.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    char buffer[32];
    const auto [stop, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the string is cut at `stop`.
    return error == std::errc() ? std::string(buffer, stop) : "0";
}

}  // namespace game
