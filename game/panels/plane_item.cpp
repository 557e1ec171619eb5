/*
 * Builds one shop row, decides what its button offers and carries out the tap. Build lays out the
 * parts, Init ties them to a tier and a monster, and UpdatePlaneItem picks the offer from that
 * tier, so Init has to come before it. A tap follows the choice of the last refresh: it starts a
 * rewarded video or passes the purchase to the home controller. Afterwards the shop refreshes its
 * rows together, because one purchase can change what the others offer.
 */
#include "game/panels/plane_item.hpp"

#include <cmath>

#include "ads/game_ads.hpp"
#include "ads/service.hpp"
#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/tween.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"
#include "game/actions/board_actions.hpp"
#include "game/actions/shop_actions.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/shop_dialog.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

constexpr engine::Color kRowColour = engine::Color::Rgba8(255, 255, 255, 190);
constexpr engine::Color kBarGround = engine::Color::Rgba8(60, 52, 96, 70);
constexpr engine::Color kSilhouette = engine::Color::Rgba8(0, 0, 0);
constexpr float kBarWidth = 200;  // the last tier's bars
constexpr float kBarHeight = 16;
constexpr engine::Vec2 kButtonSize{210, 72};
constexpr float kPictureSize = 90;

engine::UIImage* AddImage(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          const std::string& sprite, engine::Vec2 at, engine::Vec2 size) {
    auto* image = AddPanelChild(scene, parent, name, at)->AddComponent<engine::UIImage>();
    if (!sprite.empty()) image->sprite = scene.engine().resources().LoadSprite(sprite);
    image->size = size;
    // Without a sprite the image is a plain area filling its size; a caller that loads the picture
    // later sets this itself.
    image->preserveAspect = !sprite.empty();
    return image;
}

// A bar that grows rightwards from its left end, on a faint track of the full width.
engine::UIImage* AddBar(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                        const std::string& label, float left, float y, const std::string& fill) {
    // The caption is 96 wide around left + 48, so it ends at left + 96, just short of the bars at
    // left + 100.
    engine::UIText* caption = w::AddText(scene, parent, name + "Label", label, {left + 48, y}, {96, 30}, 20);
    caption->align = engine::TextAlign::Left;
    caption->color = w::kInk;
    const float barLeft = left + 100;
    // Shaded like the level bar, so that even the first tier's sliver reads as a bar.
    engine::UIImage* track =
        AddImage(scene, parent, name + "Track", "UI/bar_bg", {barLeft, y}, {kBarWidth, kBarHeight});
    // With the pivot at the left end, changing the width moves only the right end. Track and bar
    // share it so that they start at the same point.
    track->pivot = {0, 0.5f};
    track->preserveAspect = false;
    track->color = kBarGround;
    // Width 0 until Init sets it from the row's progress.
    engine::UIImage* bar = AddImage(scene, parent, name, fill, {barLeft, y}, {0, kBarHeight});
    bar->pivot = {0, 0.5f};
    bar->preserveAspect = false;
    return bar;
}

}  // namespace

const char* PlaneItem::OfferName(Offer o) {
    switch (o) {
        case Offer::Ruby:
            return "ruby";
        case Offer::Advert:
            return "advert";
        case Offer::Coin:
            return "coin";
        case Offer::Locked:
            break;
    }
    // Reached by Locked, and by a value outside the enum.
    return "locked";
}

std::string PlaneItem::ButtonName(int tier) {
    return "shop-buy-" + std::to_string(tier);
}

PlaneItem* PlaneItem::Build(engine::Scene& scene, engine::GameObject* parent, float width) {
    engine::GameObject* o = scene.CreateObject("PlaneItem", parent);
    auto* plate = o->AddComponent<engine::UIImage>();
    plate->size = {width, kHeight};
    plate->color = kRowColour;
    plate->cornerRadius = 16;
    auto* item = o->AddComponent<PlaneItem>();
    // Positions are measured from the row's centre, so this is its left edge.
    const float left = -width / 2;

    // The picture comes only in Init, so AddImage leaves the aspect free here and the next line
    // turns its keeping on.
    item->plane = AddImage(scene, o, "Plane", "", {left + 150, 0}, {kPictureSize, kPictureSize});
    item->plane->preserveAspect = true;
    engine::UIText* mark =
        w::AddText(scene, item->plane->gameObject(), "QuestionMark", "?", {0, 2}, {80, 80}, 64);
    mark->SetStyle(text_styles::kQuestionMark);
    item->questionMark = mark->gameObject();

    item->lvBackground = AddImage(scene, o, "LvBackground", "Badges/blue", {left + 52, 0}, {64, 64});
    item->levelText =
        w::AddText(scene, item->lvBackground->gameObject(), "LevelText", "", {0, -1}, {60, 40}, 28);
    item->levelText->SetStyle(text_styles::kLevelBadge);  // as on the career's badge: dark ink is lost on it

    item->speedProgress = AddBar(scene, o, "SpeedProgress", "Speed", left + 215, -18, "UI/bar_fill_blue");
    item->earningProgress =
        AddBar(scene, o, "EarningProgress", "Earning", left + 215, 18, "UI/bar_fill_gold");

    // A temporary name: Init adds the tier, which is not known yet.
    engine::UIButton* buy = w::AddButton(scene, o, kButtonPrefix + std::string("shop-buy"), "",
                                         {width / 2 - kButtonSize.x / 2 - 14, 0}, kButtonSize);
    buy->interactable = false;  // a row starts locked; rows only ever unlock
    item->buyBtn = buy;
    item->buttonBg = buy;
    item->priceText =
        w::AddText(scene, buy->gameObject(), "PriceText", "", {0, -2}, {kButtonSize.x - 20, 56}, 30);
    item->priceText->SetStyle(text_styles::kButtonLabel);
    buy->onClick.Connect(item, &PlaneItem::OnBuyPlaneBtnClicked);
    return item;
}

// `progress` is the share of a full bar, 0 to 1. Needs the parts Build made, and sets what
// UpdatePlaneItem and the tap read later.
void PlaneItem::Init(int id, int t, float progress) {
    tier = t;
    monsterId = id;
    levelText->text = std::to_string(t);
    auto& res = engine().resources();
    // Without the configs the badge keeps the blue picture from Build.
    if (const GameConfigs* configs = GameConfigs::intance)
        lvBackground->sprite = res.LoadSprite(configs->TierBadgeSprite(t));
    plane->sprite = res.LoadSprite("Monsters/" + std::to_string(id));
    // Rounded up to whole pixels, so that a small share above zero still shows: 0.012 of 200 is
    // 2.4 and becomes 3. Both bars get the same width.
    const float width = std::ceil(progress * kBarWidth);
    speedProgress->size.x = width;
    earningProgress->size.x = width;
    buyBtn->gameObject()->name = kButtonPrefix + ButtonName(t);
    // The resting scale PunchButton returns to. Init must not run during a punch, or the squeezed
    // scale would be taken for it.
    originBuyBtnScale = buyBtn->transform().localScale;
}

// Tries rubies, then an advert, then coins, and locks the row when none applies. Since `visible`
// is asked last, a tier not yet reached for coins can still be sold for rubies or a video.
void PlaneItem::UpdatePlaneItem(bool visible) {
    namespace U = Quorlan;
    // The price rules count tiers from zero: tier 5 asks for index 4.
    const int k = tier - 1;
    auto& res = engine().resources();
    // Cleared on each refresh and set only by the advert branch, so a tap after the offer has
    // changed does not start a video.
    watchAdsToBuy = false;
    GameAds* ads = Service::Get<GameAds>();
    if (U::Utils::UseRubyToBuyPlane(k)) {
        offer = Offer::Ruby;
        const int price = U::Utils::GetPriceRuby(k);
        priceText->text = "<sprite=2>" + std::to_string(price);
        buyBtn->interactable = CanPay(Price::Rubies(static_cast<float>(price)));
    } else if (U::Utils::UseAdsToBuyPlane(k) && ads && ads->IsRewardBasedVideoLoaded()) {
        // Needs a video loaded at the moment of the refresh. Without one, or without the ads
        // service, the same tier falls through to coins or to locked.
        offer = Offer::Advert;
        priceText->text = "<size=80%><sprite=0>Watch ads";
        buyBtn->interactable = true;
        watchAdsToBuy = true;
    } else if (visible) {
        offer = Offer::Coin;
        const BigPartNumber price = U::Utils::GetPrice(k);
        priceText->text = "<sprite=1>" + price.ToString();
        buyBtn->interactable = CanPay(Price::Coins(price));
    } else {
        offer = Offer::Locked;
        priceText->text = "";
    }
    // Rubies and coins share the green button.
    buttonBg->sprite = res.LoadSprite(offer == Offer::Advert   ? pinkBtn
                                      : offer == Offer::Locked ? lockBtn
                                                               : greenBtn);
    // Has to follow the branches above, as each of them may change the text's length.
    priceText->Fit();
    // A locked monster shows only as a black shape under the question mark.
    plane->color = offer == Offer::Locked ? kSilhouette : engine::Color::White();
    questionMark->SetActive(offer == Offer::Locked);
}

void PlaneItem::OnBuyPlaneBtnClicked() {
    // A panel on its way out sells nothing: what it showed may already be stale.
    if (shop && !shop->IsOpen()) return;
    // Without a home controller the tap does nothing, the advert offer included.
    HomeController* home = HomeController::instance;
    if (!home) return;
    Sound::PlayEffect(Sound::Others::Buy);
    if (watchAdsToBuy) {
        // The row may be gone when the video settles (a scene change): the monster still comes.
        const engine::Weak<PlaneItem> self = engine::WeakOf(this);
        // Copied out now, because the callback may no longer have a row to read it from.
        const int id = monsterId;
        // A living row grants the monster and refreshes the shop; a vanished one leaves only the
        // grant. Either way the callback grants once.
        Attempt(WatchForShopMonster{id, [self, id] {
                                        if (PlaneItem* item = self.get())
                                            item->OnWatchAdsToBuySuccessfully();
                                        else
                                            GrantAdvertMonster(id);
                                    }});
        // The rest waits for the callback: a video pays later, so there is nothing to refresh yet.
        return;
    }
    // Tier 1 draws a random monster of its tier, which may differ from the one pictured; the other
    // rows sell the monster they show.
    const int monster = tier == 1 ? GameConfigs::intance->GetRandomMonterByTier(1).id : monsterId;
    home->CheckAndSpawnNewPlane(monster, true, false);
    // After the purchase, so that prices are checked against what the player has left.
    if (shop) shop->UpdatePlaneItems();
    PunchButton();
}

// Static and free of row state, so the callback can use it when the row is gone.
void PlaneItem::GrantAdvertMonster(int id) {
    WatchForShopMonster::Grant(id);
}

void PlaneItem::OnWatchAdsToBuySuccessfully() {
    // The grant goes first, so the refresh below sees the offers as it left them.
    GrantAdvertMonster(monsterId);
    if (shop) shop->UpdatePlaneItems();
    PunchButton();
}

void PlaneItem::PunchButton() {
    // Starting from the resting scale keeps quick taps from punching an already squeezed button
    // and leaving it smaller each time.
    buyBtn->transform().localScale = originBuyBtnScale;
    engine().tweens().PunchScale(buyBtn->gameObject(), {-0.1f, -0.1f, 0}, 0.4f, 10, 1);
}

}  // namespace game
