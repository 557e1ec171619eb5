#include "game/scenes/home_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/tween.hpp"
#include "framework/sound.hpp"
#include "game/art/game_sprites.hpp"
#include "game/art/road_layout.hpp"
#include "game/board/breathing.hpp"
#include "game/board/drag_lift.hpp"
#include "game/panels/coming_soon.hpp"
#include "game/progression/player_level.hpp"
#include "game/scenes/draw_order.hpp"
#include "game/scenes/home_panels.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

// The centre line of the lane painted on "World/road", in units of the road picture before kRoadScale.
constexpr float kHalfLoopX = RoadLayout::kHalfLoopX, kHalfLoopY = RoadLayout::kHalfLoopY,
                kCornerRadius = RoadLayout::kCornerRadius;
constexpr int kRoadNodes = 64;
constexpr float kPadHeight = 0.7f;  // a place's pad, in world units: about its square of the grid

// The boss breathes on a stand of its own, so that whatever moves and scales the boss itself (its
// punches, its leaving and coming back) works on a boss of its own size and place. The stand is at
// the boss's middle: the boss's position never changes with a breath (its feet on the grass hardly
// move), and a jump back to where it stood lands it there.
GameObject* AddBreathingStand(Scene& s, engine::SpriteRenderer* boss) {
    GameObject* b = boss->gameObject();
    GameObject* stand = s.CreateObject("BossStand");
    stand->transform.localPosition = b->transform.localPosition;
    b->SetParent(stand);
    b->transform.localPosition = {};
    auto* breath = stand->AddComponent<Breathing>();
    breath->feet = 0;
    breath->amount = 0.02f;
    breath->period = 3.2f;
    return stand;
}

engine::SpriteRenderer* AddSprite(Scene& s, GameObject* parent, const std::string& name,
                                  const std::string& path, Vec3 at, int order, float height) {
    GameObject* o = s.CreateObject(name, parent);
    o->transform.localPosition = at;
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = s.engine().resources().LoadSprite(path);
    sr->sortingOrder = order;
    if (height > 0) SetWorldHeight(o, sr->sprite, height);
    return sr;
}

engine::UIImage* AddImage(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                          Vec2 at, Vec2 size) {
    GameObject* o = s.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    auto* img = o->AddComponent<engine::UIImage>();
    if (!sprite.empty()) img->sprite = s.engine().resources().LoadSprite(sprite);
    img->size = size;
    return img;
}

// A balance in the top bar: a pill with its icon at the left and the amount beside it.
engine::UIText* AddCounter(Scene& s, GameObject* bar, const std::string& name, const std::string& icon,
                           Vec2 at) {
    engine::UIImage* pill = AddImage(s, bar, name, "UI/counter", at, {210, 50});
    pill->slice = 24;
    engine::UIImage* i = AddImage(s, pill->gameObject(), name + "Icon", icon, {-92, 0}, {54, 54});
    i->preserveAspect = true;
    engine::UIText* t = AddText(s, pill->gameObject(), name + "Text", "0", {14, -1}, 28, true);
    t->size = {150, 44};
    t->SetStyle(text_styles::kCounter);
    return t;
}

// A button of the bottom bar, named "Button." + `name`.
engine::UIButton* AddHomeButton(Scene& s, GameObject* bar, const std::string& name, const BarButton& look) {
    engine::UIButton* b = AddButton(s, bar, kButtonPrefix + name, look.sprite, look.at, look.size);
    b->onClick.Connect(b, [] {
        Sound::PlayButtonSound();
        ShowComingSoon();
    });
    if (look.round) {
        b->slice = 0;
        engine::UIImage* i = AddImage(s, b->gameObject(), "Icon", look.icon, {0, -2}, {42, 42});
        i->preserveAspect = true;
        AddText(s, b->gameObject(), "Caption", look.label, {0, 44}, 16, true)
            ->SetStyle(text_styles::kRoundCaption);
        return b;
    }
    b->slice = 30;
    engine::UIImage* i =
        AddImage(s, b->gameObject(), "Icon", look.icon, {-look.size.x / 2 + 36, -3}, {44, 44});
    i->preserveAspect = true;
    engine::UIText* t = AddText(s, b->gameObject(), "Label", look.label, {22, -4}, 30, true);
    t->size = {look.size.x - 70, look.size.y};
    t->SetStyle(text_styles::kWideButtonLabel);
    return b;
}

// A lap home: the gate jumps up, stretches and settles, once per lap that reaches it.
void AddGoalAnimation(GameObject* goal) {
    constexpr float kClip = 0.4f;
    const Vec3 base = goal->transform.localScale;
    auto* animator = goal->AddComponent<engine::Animator>();
    animator->AddState("Idle");
    animator->AddState(
        "ReachToGoal",
        {kClip, false, [base](GameObject& o, float t) {
             const float k = std::clamp(t / kClip, 0.0f, 1.0f);
             const float swing = std::sin(k * 3.14159265f) * (1 - k * 0.5f);
             o.transform.localScale = {base.x * (1 - 0.08f * swing), base.y * (1 + 0.16f * swing), 1};
         }});
    animator->AddExitTransition("ReachToGoal", "Idle");
}

void BuildWorld(Scene& s, HomeLayout& l) {
    auto& res = s.engine().resources();
    // Slot bays stand one above the other, 0.2 of the manager's units apart; at this size and
    // the manager's scale a thin gap parts them.
    res.SetPixelsPerUnit("Slots/", 355);
    // The boss at its own scale of 1 stands kBossHeight tall, so that its punch, shrink and growth
    // work on that scale.
    res.SetPixelsPerUnit("Boss/", kBossPictureSize / home::kBossHeight);

    l.background = AddBackground(s);
    l.road = AddSprite(s, nullptr, "Road", "World/road", home::kRoadCentre, draw::kRoad, 0);
    l.road->transform().localScale = {home::kRoadScale, home::kRoadScale, 1};
    s.RegisterPath("Road", RoadPath());

    l.goal = AddSprite(s, nullptr, "Goal", "Goal/1", GoalPosition() + Vec3(0, 0.2f, 0), draw::kGoal, 1.3f);
    AddGoalAnimation(l.goal->gameObject());
    // The finish line is its own object, so that the goal's animation never moves or grows it.
    GameObject* finish = s.CreateObject("FinishGoal");
    finish->transform.localPosition = GoalPosition();
    finish->tag = "FinishGoal";
    auto* c = finish->AddComponent<engine::Collider2D>();
    c->radius = 0.3f;
    c->isTrigger = true;
    c->pointerTarget = false;

    l.boss = AddSprite(s, nullptr, "Boss", "Boss/0", home::kBossPosition, draw::kBoss, 0);
    l.bossStand = AddBreathingStand(s, l.boss);

    l.slotManager = s.CreateObject("RunSlotManager");
    l.slotManager->transform.localPosition = home::kSlotManagerPosition;
    l.slotManager->transform.localScale = {home::kSlotManagerScale, home::kSlotManagerScale, 1};
    l.slotTemplate = [](Scene& scene, GameObject* parent) -> GameObject* {
        return AddSprite(scene, parent, "RunSlot", "Slots/empty/1", {}, draw::kSlot, 0)->gameObject();
    };

    l.board = s.CreateObject("ParkingManager");
    l.board->transform.localPosition = home::kBoardPosition;
    l.placeTemplate = [](Scene& scene, GameObject* parent) -> GameObject* {
        GameObject* place = scene.CreateObject("ParkingPlace", parent);
        // The pad fills its square of the grid, under the feet of a monster standing at its
        // place's height: the place's point is the monster's middle, not the pad's.
        const Vec3 pad{0, -0.37f, 0};
        AddSprite(scene, place, "Pad", "World/place", pad, draw::kPlace, kPadHeight);
        engine::SpriteRenderer* glow =
            AddSprite(scene, place, "Highlight", "World/place_glow", pad, draw::kPlaceLight, 0);
        // The glow's picture is the pad's, widened: at the pad's scale it lines up with the rim.
        const float padScale =
            kPadHeight / scene.engine().resources().LoadSprite("World/place")->worldSize().y;
        glow->transform().localScale = {padScale, padScale, 1};
        glow->gameObject()->SetActive(false);
        engine::SpriteRenderer* badge =
            AddSprite(scene, place, "LvBackground", "Badges/blue", {0.42f, -0.48f, 0}, draw::kBadge, 0.32f);
        badge->gameObject()->SetActive(false);
        return place;
    };

    l.deleteBin = AddSprite(s, nullptr, "DeleteBin", "UI/bin", home::kDeleteBinPosition, draw::kBin, 0.85f)
                      ->gameObject();
    // Its glow is its child, so it is measured in the bin's units: the bin's own picture is 1.
    engine::SpriteRenderer* binGlow =
        AddSprite(s, l.deleteBin, "Highlight", "FX/glow", {}, draw::kBinLight, 0);
    const float binSize = res.LoadSprite("UI/bin")->worldSize().y;
    binGlow->transform().localScale = {1.6f * binSize, 1.6f * binSize, 1};
    binGlow->gameObject()->SetActive(false);
}

// The monster in the player's hand, over everything of the home screen.
void BuildDragLayer(Scene& s, HomeLayout& l) {
    l.dragLayer = s.CreateObject("DragLayer");
    l.dragLayer->AddComponent<engine::Canvas>()->sortingOrder = draw::kDragLayer;
    auto* lift = l.dragLayer->AddComponent<DragLift>();
    lift->picture = AddImage(s, l.dragLayer, "LiftedMonster", "", {0, 0}, {0, 0});
    lift->binHighlight = l.deleteBin ? l.deleteBin->FindChild("Highlight") : nullptr;
}

void BuildTopBar(Scene& s, HomeLayout& l) {
    GameObject* bar = s.CreateObject("TopBar", l.canvas);
    engine::UIImage* strip = AddImage(s, bar, "Strip", "", {640, 38}, {1268, 64});
    strip->color = Color::Rgba8(35, 34, 74, 120);
    strip->cornerRadius = 22;

    l.levelBadge = AddImage(s, bar, "LevelBadge", "Badges/blue", {46, 39}, {64, 64});
    l.levelBadge->preserveAspect = true;
    l.levelText = AddText(s, l.levelBadge->gameObject(), "LevelText", "1", {0, -1}, 28, true);
    l.levelText->SetStyle(text_styles::kLevelBadge);

    // The bar's frame holds the full bar with a thin rim around it.
    constexpr float kRim = 4;
    engine::UIImage* back = AddImage(s, bar, "LevelBar", "UI/bar_bg", {172, 39},
                                     {PlayerLevel::kBarWidth + 2 * kRim, PlayerLevel::kBarHeight + 2 * kRim});
    back->slice = 18;
    l.levelBarWidth = PlayerLevel::kBarWidth;
    l.levelBarFill = AddImage(s, back->gameObject(), "LevelBarFill", "UI/bar_fill",
                              {-PlayerLevel::kBarWidth / 2, 0}, {0, PlayerLevel::kBarHeight});
    l.levelBarFill->pivot = {0, 0.5f};
    l.levelBarFill->slice = 14;

    l.coinText = AddCounter(s, bar, "Coins", "Icons/coin", {530, 39});
    // The coin balance keeps its icon just left of the amount as the amount grows, reckoning half
    // a font size a character: the amount is centred in its pill and the icon hangs by a point a
    // little right of its edge, since our digits are wider than that.
    l.coinText->gameObject()->transform.localPosition = {0, -1, 0};
    l.coinText->size = {220, 44};
    engine::GameObject* coins = l.coinText->gameObject()->parent();
    coins->GetComponent<engine::UIImage>()->size = {240, 50};
    auto* coinIcon = coins->FindChild("CoinsIcon")->GetComponent<engine::UIImage>();
    coinIcon->pivot = {1.45f, 0.5f};
    coinIcon->transform().localPosition = {-30, 0, 0};
    l.rubyText = AddCounter(s, bar, "Rubies", "Icons/ruby", {790, 39});
    // The battle's earnings: a wider pill, since the rate carries "/second" after the amount.
    l.earningPerSecTxt = AddCounter(s, bar, "Earnings", "Icons/speed", {1125, 39});
    l.earningPerSecTxt->text = "0/second";
    l.earningPerSecTxt->fontSize = 22;
    l.earningPerSecTxt->size = {184, 44};
    engine::GameObject* earnings = l.earningPerSecTxt->gameObject()->parent();
    earnings->GetComponent<engine::UIImage>()->size = {240, 50};
    earnings->FindChild("EarningsIcon")->transform.localPosition = {-107, 0, 0};
}

void BuildBottomBar(Scene& s, HomeLayout& l) {
    GameObject* bar = s.CreateObject("BottomBar", l.canvas);
    engine::UIImage* strip = AddImage(s, bar, "Strip", "", {640, 670}, {1268, 92});
    strip->color = Color::Rgba8(35, 34, 74, 90);
    strip->cornerRadius = 26;
    // Left to right, the settings, the panels' buttons and the buy button. The middle of the bar is
    // the advert banner's (engine::kBottomBannerArea): the buttons keep to either side of it, so that
    // a banner never lies over one.
    std::vector<std::pair<std::string, BarButton>> looks = {
        {HomeButtons::kSettings, RoundBarButton("Icons/settings", "Settings", 54)},
        {HomeButtons::kBuy, WideBarButton("UI/button", "Icons/plus", "Buy", {1120, 664}, {240, 84})}};
    for (const HomePanel& row : HomePanels())
        if (row.button) looks.emplace_back(row.plan.name, *row.button);
    std::stable_sort(looks.begin(), looks.end(),
                     [](const auto& a, const auto& b) { return a.second.at.x < b.second.at.x; });
    HomeButtons& b = l.buttons;
    for (const auto& [name, look] : looks) {
        engine::UIButton* button = AddHomeButton(s, bar, name, look);
        if (name == HomeButtons::kBuy)
            b.buy = button;
        else if (name == HomeButtons::kSettings)
            b.settings = button;
        else
            b.panels.emplace_back(name, button);
    }
    // The price sits under the word on the buy button.
    engine::UIText* label = b.buy->gameObject()->FindChild("Label")->GetComponent<engine::UIText>();
    label->gameObject()->transform.localPosition = {22, -16, 0};
    label->fontSize = 26;
    l.buyPrice = AddText(s, b.buy->gameObject(), "BuyPrice", "<sprite=1>100", {22, 15}, 24, true);
    l.buyPrice->size = {170, 34};
    l.buyPrice->SetStyle(text_styles::kBuyPrice);
}

// A point of the lane, `d` units along it from the middle of its right side, anticlockwise.
Vec2 LanePoint(float d) {
    const float r = kCornerRadius, sx = kHalfLoopX - r, sy = kHalfLoopY - r;
    const float quarter = 3.14159265f * r / 2;
    struct Piece {
        float length;
        Vec2 from;
        Vec2 dir;     // a straight
        Vec2 centre;  // a corner, when dir is zero
        float angle;  // where the corner starts
    };
    const Piece pieces[] = {
        {sy, {kHalfLoopX, 0}, {0, 1}, {}, 0},        {quarter, {}, {}, {sx, sy}, 0},
        {2 * sx, {sx, kHalfLoopY}, {-1, 0}, {}, 0},  {quarter, {}, {}, {-sx, sy}, 1.5707963f},
        {2 * sy, {-kHalfLoopX, sy}, {0, -1}, {}, 0}, {quarter, {}, {}, {-sx, -sy}, 3.14159265f},
        {2 * sx, {-sx, -kHalfLoopY}, {1, 0}, {}, 0}, {quarter, {}, {}, {sx, -sy}, -1.5707963f},
        {sy, {kHalfLoopX, -sy}, {0, 1}, {}, 0},
    };
    for (const Piece& p : pieces) {
        if (d <= p.length || &p == &pieces[8]) {
            d = std::min(d, p.length);
            if (p.dir.x != 0 || p.dir.y != 0) return p.from + p.dir * d;
            const float a = p.angle + d / r;
            return {p.centre.x + r * std::cos(a), p.centre.y + r * std::sin(a)};
        }
        d -= p.length;
    }
    return {kHalfLoopX, 0};
}

float LaneLength() {
    const float r = kCornerRadius;
    return 4 * (kHalfLoopX - r) + 4 * (kHalfLoopY - r) + 2 * 3.14159265f * r;
}

Vec3 LaneToWorld(Vec2 p) {
    return home::kRoadCentre + Vec3(p.x, p.y, 0) * home::kRoadScale;
}

}  // namespace

engine::ScenePath RoadPath() {
    engine::ScenePath path;
    path.closed = true;
    for (int i = 0; i < kRoadNodes; ++i)
        path.nodes.push_back(LaneToWorld(LanePoint(LaneLength() * i / kRoadNodes)));
    return path;
}

Vec3 GoalPosition() {
    return LaneToWorld({0, -kHalfLoopY});
}

const std::vector<std::string>& InlineIconPaths() {
    static const std::vector<std::string> kIcons = {"Icons/video", "Icons/coin", "Icons/ruby"};
    return kIcons;
}

void SetWorldHeight(GameObject* object, const std::shared_ptr<const engine::Sprite>& sprite, float height) {
    const float h = sprite ? sprite->worldSize().y : 0;
    const float k = h > 0 ? height / h : 1;
    object->transform.localScale = {k, k, 1};
}

engine::SpriteRenderer* AddBackground(Scene& s) {
    engine::SpriteRenderer* bg =
        AddSprite(s, nullptr, "Background", "World/background", {}, draw::kBackground, 0);
    // Covers the whole screen, whatever the picture's shape.
    const Vec2 size = bg->sprite->worldSize();
    const engine::Camera& cam = s.engine().camera();
    const float w = cam.screenSize.x / cam.pixelsPerUnit(), h = 2 * cam.halfHeight;
    const float k = std::max(size.x > 0 ? w / size.x : 1, size.y > 0 ? h / size.y : 1);
    bg->transform().localScale = {k, k, 1};
    return bg;
}

engine::UIText* AddText(Scene& s, GameObject* parent, const std::string& name, const std::string& text,
                        Vec2 at, float fontSize, bool bold) {
    GameObject* o = s.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    auto* t = o->AddComponent<engine::UIText>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = bold;
    t->size = {std::max(200.0f, fontSize * 8), fontSize * 1.6f};
    return t;
}

engine::UIButton* AddButton(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                            Vec2 at, Vec2 size) {
    GameObject* o = s.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    auto* b = o->AddComponent<engine::UIButton>();
    b->sprite = s.engine().resources().LoadSprite(sprite);
    b->size = size;
    b->slice = 30;
    return b;
}

HomeLayout BuildHomeLayout(Scene& s) {
    HomeLayout l;
    BuildWorld(s, l);
    l.canvas = s.CreateObject("HomeCanvas");
    l.canvas->AddComponent<engine::Canvas>();
    BuildTopBar(s, l);
    BuildBottomBar(s, l);
    BuildDragLayer(s, l);
    return l;
}

}  // namespace game
