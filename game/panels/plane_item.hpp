#pragma once
#include <string>

#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class ShopDialog;

// One monster row of the shop: the tier's first monster, its badge, two bars ranking the tier,
// and a buy button whose offer depends on how far the player has come (see UpdatePlaneItem).
class PlaneItem : public engine::Component {
  public:
    // What the row's button offers, the first that applies winning.
    enum class Offer { Ruby, Advert, Coin, Locked };
    static const char* OfferName(Offer offer);  // "ruby", "advert", "coin", "locked"
    static std::string ButtonName(int tier);    // "shop-buy-" + tier, without "Button."

    engine::UIImage* plane = nullptr;
    engine::UIImage* buttonBg = nullptr;  // the buy button's own picture
    engine::UIText* priceText = nullptr;
    std::string greenBtn = "UI/button";
    std::string pinkBtn = "UI/button_pink";
    std::string lockBtn = "UI/button_disabled";
    engine::UIButton* buyBtn = nullptr;
    engine::UIImage* speedProgress = nullptr;
    engine::UIImage* earningProgress = nullptr;
    engine::GameObject* questionMark = nullptr;
    engine::UIImage* lvBackground = nullptr;
    engine::UIText* levelText = nullptr;
    int tier = 0;
    int monsterId = 0;
    engine::Vec3 originBuyBtnScale = engine::Vec3::One();
    bool watchAdsToBuy = false;
    ShopDialog* shop = nullptr;  // refreshed after a purchase; buys only while it is open
    Offer offer = Offer::Locked;

    // One row, its parts named as above, `width` wide; its PlaneItem is not set up yet.
    static PlaneItem* Build(engine::Scene& scene, engine::GameObject* parent, float width);
    static constexpr float kHeight = 100;

    void Init(int monsterId, int tier, float progress);
    // `visible`: the tier counts as reached for a sale in coins.
    void UpdatePlaneItem(bool visible);
    void OnBuyPlaneBtnClicked();
    void OnWatchAdsToBuySuccessfully();

  private:
    // The advert's reward: a free gift box with the monster, the offer closed for hours.
    static void GrantAdvertMonster(int monsterId);
    void PunchButton();
};

}  // namespace game
