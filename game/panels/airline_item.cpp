/*
 * Builds one airline row of the shop, fills it from a config row and handles its purchase. Build
 * creates the widgets with the button disabled, and UpdateAirlineItem then stores the row's state
 * and sets texts, icons and button from it. A press turns that stored state into a BuyAirlineLevel
 * action, which is checked again before it runs. After a purchase the row does not change itself
 * but asks the shop, if one is set, to update its airline items.
 */
#include "game/panels/airline_item.hpp"

#include <algorithm>
#include <cmath>

#include "economy/big_whole_number.hpp"
#include "economy/game_configs.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"
#include "game/actions/shop_actions.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/shop_dialog.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

constexpr engine::Color kRowColour = engine::Color::Rgba8(255, 255, 255, 190);
constexpr engine::Vec2 kButtonSize{210, 72};
constexpr float kIconSize = 80;
constexpr float kCurrencySize = 40;

}  // namespace

std::string AirlineItem::ButtonName(int i) {
    return "airline-buy-" + std::to_string(i);
}

int AirlineItem::IncreasePercent(float rate) {
    const float percent = rate * 100.0f - 100.0f;
    // An infinite or NaN rate shows 0. The clamp below keeps the rounded value inside the range of
    // int, since converting a float beyond it is undefined.
    if (!std::isfinite(percent)) return 0;
    // nearbyint rounds halves to even in the default rounding mode, which the game never changes.
    return static_cast<int>(std::clamp(std::nearbyint(percent), -1e9f, 1e9f));
}

AirlineItem* AirlineItem::Build(engine::Scene& scene, engine::GameObject* parent, float width) {
    engine::GameObject* o = scene.CreateObject("AirlineItem", parent);
    auto* plate = o->AddComponent<engine::UIImage>();
    plate->size = {width, kHeight};
    plate->color = kRowColour;
    plate->cornerRadius = 16;
    auto* item = o->AddComponent<AirlineItem>();
    const float left = -width / 2;

    item->airlineIcon = AddPanelIcon(scene, o, "AirlineIcon", "Icons/airline", {left + 64, 0}, kIconSize);
    const float descLeft = left + 124;
    // The text takes what the icon and button leave. At width 600 it starts at -176 and is 226
    // wide, so it ends at 50, and the button's left edge is at 76.
    const float descWidth = width - 124 - kButtonSize.x - 40;
    item->descText = w::AddText(scene, o, "DescText", "", {descLeft + descWidth / 2, 0}, {descWidth, 44}, 28);
    item->descText->SetStyle(text_styles::kDescription);

    item->buyBtn = w::AddButton(scene, o, kButtonPrefix + std::string("airline-buy"), "",
                                {width / 2 - kButtonSize.x / 2 - 14, 0}, kButtonSize);
    item->buyBtn->interactable = false;
    engine::GameObject* b = item->buyBtn->gameObject();
    item->coinIcon = AddPanelIcon(scene, b, "CoinIcon", "Icons/coin", {-66, -2}, kCurrencySize);
    item->rubyIcon = AddPanelIcon(scene, b, "RubyIcon", "Icons/ruby", {-66, -2}, kCurrencySize);
    item->priceText = w::AddText(scene, b, "PriceText", "", {0, -2}, {kButtonSize.x - 24, 56}, 30);
    item->priceText->SetStyle(text_styles::kButtonLabel);
    item->buyBtn->onClick.Connect(item, &AirlineItem::OnBuyAirlineBtnClicked);
    return item;
}

void AirlineItem::UpdateAirlineItem(int t, int i, const ShopAirlineLvConfigData& row) {
    type = t;
    index = i;
    airlineLvConfig = row;
    // A negative pricethousand marks a gem price, with pricevalue as the whole amount. Only the
    // matching price field is written and the other keeps its earlier value, so read useGemPrice
    // first.
    useGemPrice = row.pricethousand < 0;
    std::string price;
    if (useGemPrice) {
        gemPrice = row.pricevalue;
        price = std::to_string(gemPrice);
    } else {
        coinPrice = BigPartNumber(row.pricevalue, row.pricethousand);
        price = coinPrice.ToString();
    }
    // Without configs, or with an index beyond the colour list, the icon keeps the tint it had.
    if (const GameConfigs* configs = GameConfigs::intance;
        configs && i >= 0 && i < static_cast<int>(configs->airlineColors.size())) {
        const Color32 c = configs->airlineColors[static_cast<size_t>(i)];
        airlineIcon->color = engine::Color::Rgba8(c.r, c.g, c.b, c.a);
    }
    priceText->text = t == kOwned ? "OWNED" : t == kOnOffer ? price : "";
    descText->text =
        "Airline earnings increase " + std::to_string(IncreasePercent(row.airlineincreaserate)) + "%";
    descText->Fit();
    coinIcon->gameObject()->SetActive(t == kOnOffer && !useGemPrice);
    rubyIcon->gameObject()->SetActive(t == kOnOffer && useGemPrice);
    // With its icon the price sits right of centre.
    priceText->transform().localPosition = {t == kOnOffer ? 22.0f : 0.0f, -2, 0};
    // Both widths end 12 inside the button's right edge: 142 wide around 22 reaches 93, as does
    // 186 wide around 0.
    priceText->size.x = t == kOnOffer ? kButtonSize.x - 68 : kButtonSize.x - 24;
    priceText->Fit();
    buyBtn->interactable = t == kOnOffer && CanPay(AirlinePrice(row));
    // The sprites stand in the order owned, on offer, locked. The clamp keeps an unexpected type
    // from indexing outside the array.
    buyBtn->sprite = engine().resources().LoadSprite(buttonSprites[static_cast<size_t>(std::clamp(t, 0, 2))]);
}

void AirlineItem::OnBuyAirlineBtnClicked() {
    if (shop && !shop->IsOpen()) return;
    const BuyAirlineLevel buy{index, AirlinePrice(airlineLvConfig), type == kOnOffer};
    // A press that buys nothing makes no sound; one short of money sounds, then says so.
    const Verdict verdict = buy.Check();
    // A failed verdict with nothing to show ends here, before the sound. One with a message goes
    // on to Refused below.
    if (!verdict && !verdict.shown()) return;
    Sound::PlayEffect(Sound::Others::Buy);
    if (Refused(verdict)) return;
    buy.Run();
    OnBuySuccessful();
}

void AirlineItem::OnBuySuccessful() {
    if (shop) shop->UpdateAirlineItems();
}

}  // namespace game
