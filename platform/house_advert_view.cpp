/*
 * Builds the advert and the banner once, both hidden, and then only switches them on and off to
 * follow the ad network. Each Update compares the network's change counter with the last one seen,
 * and takes a full state snapshot when it moved or while the advert is up. The close button goes
 * the other way: it tells the network, and the advert disappears at a later Update, once the state
 * says that nothing is showing.
 */
#include "platform/house_advert_view.hpp"

#include <cmath>
#include <memory>

#include "engine/runtime/ad_network.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/resources.hpp"

namespace platform {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kInk = Color::Rgba8(52, 46, 78);
constexpr Color kOutline = Color::Rgba8(45, 40, 80);
// Two alike monsters make a new one; another one looks over the banner's edge.
constexpr const char* kAlike = "Monsters/20";
constexpr const char* kMade = "Monsters/30";
constexpr const char* kOnBanner = "Monsters/10";
constexpr const char* kCard = "UI/panel";
constexpr const char* kClose = "Icons/close";

GameObject* Child(engine::Scene& scene, GameObject* parent, const std::string& name, Vec2 at) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    return o;
}

engine::UIImage* Box(engine::Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size,
                     Color color, float corner = 0) {
    auto* image = Child(scene, parent, name, at)->AddComponent<engine::UIImage>();
    image->size = size;
    image->color = color;
    image->cornerRadius = corner;
    return image;
}

// A picture of the game's art `height` pixels tall, its own shape kept.
engine::UIImage* Picture(engine::Scene& scene, GameObject* parent, const std::string& name,
                         const std::string& sprite, Vec2 at, float height) {
    auto* image = Child(scene, parent, name, at)->AddComponent<engine::UIImage>();
    image->sprite = scene.engine().resources().LoadSprite(sprite);
    const Vec2 world = image->sprite ? image->sprite->worldSize() : Vec2(1, 1);
    // The width follows from the sprite's proportions: one of 2 by 1 world units at height 190
    // becomes 380 wide. A sprite that did not load counts as 1 by 1, and one without height gets a
    // square, which avoids dividing by zero.
    image->size = {world.y > 0 ? height * world.x / world.y : height, height};
    image->preserveAspect = true;
    return image;
}

engine::UIText* Words(engine::Scene& scene, GameObject* parent, const std::string& name,
                      const std::string& text, Vec2 at, Vec2 size, float fontSize, Color color, bool bold) {
    auto* t = Child(scene, parent, name, at)->AddComponent<engine::UIText>();
    t->text = text;
    t->size = size;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    return t;
}

// The house advert: two alike monsters make a new one.
void BuildAdvert(engine::Scene& scene, HouseAdvertView& view, GameObject* root) {
    view.advert = Child(scene, root, "HouseAdvert", {0, 0});
    // It takes every tap: the game beneath waits until the advert is closed.
    Box(scene, view.advert, "Backdrop", {640, 360}, {1280, 720}, Color::Rgba8(28, 24, 58, 245))
        ->raycastTarget = true;
    auto* card = Child(scene, view.advert, "AdCard", {640, 380})->AddComponent<engine::UIImage>();
    card->sprite = scene.engine().resources().LoadSprite(kCard);
    card->size = {880, 520};
    card->slice = 56;
    // What follows hangs on the card, so its positions are offsets from the card's centre: the
    // title at -195 stays inside the card's half height of 260.
    GameObject* c = card->gameObject();
    Words(scene, c, "AdTitle", "Mergelings", {0, -195}, {760, 80}, 60, kInk, true);
    Picture(scene, c, "MonsterA", kAlike, {-250, -20}, 190);
    Words(scene, c, "Plus", "+", {-135, -20}, {60, 80}, 64, kInk, true);
    Picture(scene, c, "MonsterB", kAlike, {-20, -20}, 190);
    Words(scene, c, "Makes", "=", {100, -20}, {60, 80}, 64, kInk, true);
    Picture(scene, c, "MonsterNew", kMade, {250, -30}, 240);
    Words(scene, c, "Tagline", "Merge two alike, meet someone new!", {0, 135}, {800, 50}, 34, kInk, false);
    view.countdown =
        Words(scene, c, "Countdown", "", {0, 200}, {800, 46}, 30, Color::Rgba8(214, 70, 120), true);

    Words(scene, view.advert, "AdTag", "Advert", {80, 40}, {130, 36}, 24, Color::White(), true);
    GameObject* close = Child(scene, view.advert, HouseAdvertView::kCloseButtonName, {1212, 68});
    view.closeButton = close->AddComponent<engine::UIButton>();
    view.closeButton->sprite = scene.engine().resources().LoadSprite(kClose);
    view.closeButton->size = {76, 76};
    // Hidden only after all its parts exist; Update shows it when the network starts an advert.
    view.advert->SetActive(false);
}

// The banner strip in the standard banner's place at the bottom.
void BuildBanner(engine::Scene& scene, HouseAdvertView& view, GameObject* root) {
    // The area is given by its corner but a box is placed by its centre, hence the added halves.
    const engine::Rect area = engine::kBottomBannerArea;
    auto* strip = Box(scene, root, "HouseBanner", {area.x + area.w / 2, area.y + area.h / 2},
                      {area.w, area.h}, Color::Rgba8(255, 208, 84), 12);
    strip->raycastTarget = true;  // a tap on the banner stays on it
    view.banner = strip->gameObject();
    // Six pixels smaller each way and centred, so 3 pixels of the strip's darker yellow stay
    // visible as a border.
    Box(scene, view.banner, "Edge", {0, 0}, {area.w - 6, area.h - 6}, Color::Rgba8(255, 234, 150), 10);
    // The monster stands a little taller than the strip, as if it looked over its edge.
    Picture(scene, view.banner, "Monster", kOnBanner, {-area.w / 2 + 40, -8}, area.h + 16);
    auto* name = Words(scene, view.banner, "BannerName", "Mergelings", {30, -10}, {area.w - 100, 26}, 22,
                       Color::White(), true);
    name->outline = 2;
    name->outlineColor = kOutline;
    Words(scene, view.banner, "BannerText", "Merge them all, for free!", {30, 12}, {area.w - 100, 20}, 16,
          kInk, true);
    view.banner->SetActive(false);
}

}  // namespace

// Must name each sprite the builders above load, so a picture added there belongs here too. The
// monster that is drawn twice is listed once.
std::vector<std::string> HouseAdvertView::Pictures() {
    return {kAlike, kMade, kOnBanner, kCard, kClose};
}

std::string HouseAdvertView::CountdownText(const LocalAdNetwork::State& state) {
    switch (state.showing) {
        case LocalAdNetwork::Showing::None:
            return "";
        case LocalAdNetwork::Showing::Interstitial:
            return "Close the advert to play on";
        case LocalAdNetwork::Showing::Video:
            break;
    }
    // Asked before the seconds, because the state reports 0 seconds left once the reward is
    // earned.
    if (state.rewardEarned) return "Reward earned! Close the advert to collect it";
    // Rounded up, so 4.2 seconds reads as 5 and the text does not say 0 while some time is left.
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(state.secondsLeft))) + " s";
}

void HouseAdvertView::Update() {
    // Between adverts only the banner can come or go, and the network says when it may have.
    const std::uint64_t changes = network_->ShownChanges();
    if (!advert->activeSelf() && seenChanges_ == changes) return;
    // The counter was read before the state, so a change that falls between the two reads leaves
    // an older number here and the next Update looks again. The other order could miss it. The
    // value starts empty, which equals no counter, so the first Update gets through. An active
    // advert is looked at each time because neither the running seconds nor an earned reward moves
    // the counter.
    seenChanges_ = changes;
    const LocalAdNetwork::State state = network_->state();
    const bool playing = state.showing != LocalAdNetwork::Showing::None;
    if (advert->activeSelf() != playing) advert->SetActive(playing);
    if (banner->activeSelf() != state.bannerShown) banner->SetActive(state.bannerShown);
    // Left alone when nothing plays, since the hidden text is set again in the same Update that
    // shows the advert.
    if (playing) countdown->text = CountdownText(state);
}

HouseAdvertView* HouseAdvertView::Build(engine::Scene& scene, LocalAdNetwork& network) {
    HouseAdvertView* view = nullptr;
    // The lambda fills `view` by reference, and it is used right after this call, so the lambda
    // has to have run by then.
    scene.Build([&] {
        GameObject* root = scene.CreateObject("HouseAdverts");
        root->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
        view = root->AddComponent<HouseAdvertView>();
        // Update uses this pointer without a null check, so a view has to be made through Build
        // and not by adding the component alone.
        view->network_ = &network;
        // The advert goes last: drawn over the banner.
        BuildBanner(scene, *view, root);
        BuildAdvert(scene, *view, root);
        view->closeButton->onClick.Connect(view, [view] { view->network_->Close(); });
    });
    scene.DontDestroyOnLoad(view->gameObject());
    return view;
}

}  // namespace platform
