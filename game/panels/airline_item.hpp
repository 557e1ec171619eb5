#pragma once
#include <array>
#include <string>

#include "economy/big_part_number.hpp"
#include "economy/config_rows.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class ShopDialog;

// One airline upgrade of the shop: the level's tinted icon, how much it raises the earnings, and
// its buy button, in one of three types: owned, on offer, locked.
class AirlineItem : public engine::Component {
  public:
    static constexpr int kOwned = 0, kOnOffer = 1, kLocked = 2;
    static constexpr float kHeight = 100;
    static std::string ButtonName(int index);  // "airline-buy-" + index, without "Button."

    engine::UIImage* coinIcon = nullptr;
    engine::UIImage* rubyIcon = nullptr;
    engine::UIImage* airlineIcon = nullptr;
    engine::UIText* priceText = nullptr;
    engine::UIText* descText = nullptr;
    std::array<std::string, 3> buttonSprites = {"UI/button_blue", "UI/button", "UI/button_disabled"};
    engine::UIButton* buyBtn = nullptr;
    ShopAirlineLvConfigData airlineLvConfig;
    BigPartNumber coinPrice;
    int gemPrice = 0;
    int index = 0;
    bool useGemPrice = false;
    int type = kLocked;
    ShopDialog* shop = nullptr;  // refreshed after a purchase; buys only while it is open

    // One row, `width` wide, its parts named as above.
    static AirlineItem* Build(engine::Scene& scene, engine::GameObject* parent, float width);

    // The description's percentage: rate x 100 - 100 in single precision, halves to the even
    // neighbour (1.2 shows 20, 1.125 shows 12).
    static int IncreasePercent(float airlineincreaserate);

    void UpdateAirlineItem(int type, int index, const ShopAirlineLvConfigData& airlineLvConfig);
    void OnBuyAirlineBtnClicked();
    void OnBuySuccessful();
};

}  // namespace game
