/*
 * Builds the home board's objects in code: each function returns a template, a callable that
 * creates a fresh object under a given parent and wires its components. The animations are plain
 * sampling functions that set transform, visibility or colour from the clip's time, and the
 * animator states of the monster and the box refer to them. They find their targets by child name
 * or on the root, so the names and the placing of renderers in the templates must match what the
 * samplers look for. The monster template also carries the template of its flying copy.
 */
#include "game/scenes/home_templates.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/tween.hpp"
#include "engine/runtime/ui.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/board/breathing.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/draw_order.hpp"
#include "game/scenes/home_layout.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

engine::SpriteRenderer* AddRenderer(engine::GameObject* o, int sorting) {
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sortingOrder = sorting;
    return r;
}

// Eases a value from 0 to 1 with no slope at either end: 0.25 gives 0.156, 0.5 gives 0.5. The
// input must already lie within 0 to 1, so callers clamp first.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// The two merging monsters come together from either side and vanish into each other.
void SampleMerge(engine::GameObject& root, float t) {
    // Halfway through the clip, at 0.25 s, k is 0.5: the items stand 0.275 to either side and are
    // at their largest, 1.25. At the end both offsets are 0 and the scale is back to 1.
    const float k = Smooth(std::clamp(t / HomeTemplates::kMergeClip, 0.0f, 1.0f));
    const float side = 0.55f * (1 - k), grow = 1 + 0.25f * std::sin(k * 3.14159f);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* item = root.FindChild(i == 0 ? "MergeItem1" : "MergeItem2");
        if (!item) continue;
        auto* r = item->GetComponent<engine::SpriteRenderer>();
        // The items are created with their renderers off; sampling turns them on, and a sample at
        // or past the clip's end turns them off again.
        if (r) r->SetEnabled(t < HomeTemplates::kMergeClip);
        item->transform.localPosition = {i == 0 ? -side : side, 0, 0};
        item->transform.localScale = engine::Vec3(grow, grow, 1);
    }
}

// A fresh merge result pops up from small to a little over its size and settles.
void SampleMergeDone(engine::GameObject& root, float t) {
    const float k = std::clamp(t / HomeTemplates::kMergeDoneClip, 0.0f, 1.0f);
    // Two straight pieces that meet at k = 0.6, where both give 1.15. At k = 0.3 the factor is
    // 0.725, at 0.8 it is 1.075, and at 1 it is exactly 1, so the root ends at Plane::kScale.
    // Changing one piece's end value without the other makes the size jump.
    const float s = k < 0.6f ? 0.3f + (1.15f - 0.3f) * (k / 0.6f) : 1.15f - 0.15f * ((k - 0.6f) / 0.4f);
    const float scale = Plane::kScale * s;
    root.transform.localScale = {scale, scale, scale};
}

// The lid shakes, the box swells and fades as the monster comes out.
void SampleOpen(engine::GameObject& root, float t) {
    const float k = std::clamp(t / HomeTemplates::kOpenClip, 0.0f, 1.0f);
    // Three full swings over the clip, starting at an amplitude of 12 and dying down to nothing as
    // k reaches 1.
    root.transform.localRotation = 12 * std::sin(k * 6 * 3.14159f) * (1 - k);
    const float s = 1 + 0.3f * k;
    root.transform.localScale = {s, s, 1};
    // The fade starts slowly: halfway through, alpha is still 0.75.
    if (auto* r = root.GetComponent<engine::SpriteRenderer>()) r->color.a = 1 - k * k;
}

// Coins spray up and out from where they were earned, drop a little and vanish; then the burst goes.
struct CoinRise : engine::Component {
    // The shrinking starts 0.05 s before a coin lands and ends at 0.6 s, inside the 0.65 s after
    // which the effect is destroyed.
    static constexpr float kFlight = 0.5f, kVanish = 0.15f;
    void Start() override {
        auto& tweens = engine().tweens();
        const auto& coins = gameObject()->children();
        // The coins are only pictures: where nothing is drawn, only the effect's end counts.
        const size_t drawn = engine().renderer().DrawsPictures() ? coins.size() : 0;
        for (size_t i = 0; i < drawn; ++i) {
            // Spreads the coins evenly from -0.5 to 0.5: five coins get -0.5, -0.25, 0, 0.25 and
            // 0.5. A lone coin goes straight up, which also avoids dividing by zero.
            const float spread = coins.size() > 1 ? static_cast<float>(i) / (coins.size() - 1) - 0.5f : 0;
            // The targets form an arch: the middle coin ends 0.6 up, the outermost ones 0.35 up
            // and 0.55 to the side.
            const engine::Vec3 to =
                transform().position() +
                engine::Vec3(spread * 1.1f, 0.35f + 0.25f * (1 - std::abs(spread) * 2), 0);
            tweens.Jump(coins[i], to, 0.45f, 1, kFlight);
            engine::TweenOptions later;
            later.delay = kFlight - 0.05f;
            tweens.ScaleTo(coins[i], engine::Vec3(0, 0, 1), kVanish, later);
        }
        // Runs even when no coin is animated, so the burst is removed on the same schedule without
        // pictures.
        tweens.Delay(gameObject(), kFlight + kVanish, [this] { scene()->Destroy(gameObject()); });
    }
};
}  // namespace

engine::Template HomeTemplates::Place(engine::Template screenPlace, engine::GameObject* labelCanvas) {
    return [screenPlace, labelCanvas](engine::Scene& s, engine::GameObject* parent) -> engine::GameObject* {
        // An unset screen template, or one that returns nothing, is replaced by a bare object, so
        // the board part below has something to attach to.
        engine::GameObject* o = screenPlace ? screenPlace(s, parent) : nullptr;
        if (!o) o = s.CreateObject("ParkingPlace", parent);
        auto* place = o->AddComponent<ParkingPlace>();
        engine::GameObject* badge = o->FindChild("LvBackground");
        // The badge and its renderer are made if the screen's place lacks them, so lvBackground is
        // set in either case. The highlight is optional and is left unset when there is no such
        // child.
        if (!badge) badge = s.CreateObject("LvBackground", o);
        place->lvBackground = badge->GetComponent<engine::SpriteRenderer>();
        if (!place->lvBackground) place->lvBackground = badge->AddComponent<engine::SpriteRenderer>();
        place->lvBackground->sortingOrder = draw::kBadge;
        badge->SetActive(false);
        if (engine::GameObject* glow = o->FindChild("Highlight")) {
            place->highlight = glow->GetComponent<engine::SpriteRenderer>();
            glow->SetActive(false);
        }

        if (labelCanvas) {
            // The label is a child of the canvas, not of the place, so the place reaches it
            // through lvText. Without a canvas no label is made.
            engine::GameObject* label = s.CreateObject("TierLabel", labelCanvas);
            place->lvText = label->AddComponent<engine::UIText>();
            place->lvText->size = {40, 26};
            place->lvText->SetStyle(text_styles::kTierLabel);
            label->SetActive(false);
        }
        return o;
    };
}

engine::Template HomeTemplates::Monster() {
    return [](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("Monster", parent);
        auto* plane = o->AddComponent<Plane>();
        // The picture is a child so that Breathing sits on it while the MergeDone clip scales the
        // root.
        engine::GameObject* picture = s.CreateObject("Picture", o);
        plane->monsterSprite = AddRenderer(picture, draw::kMonster);
        picture->AddComponent<Breathing>();
        // Its body and feet, not the empty corners of its picture; and clear of its neighbours.
        // Only the pointer's: nothing on a monster listens for contacts, so the physics step
        // never looks at it.
        auto* hit = o->AddComponent<engine::Collider2D>();
        hit->radius = 0.42f;
        hit->SetContacts(false);
        for (int i = 0; i < 2; ++i) {
            // SampleMerge finds these two by name; renaming them here alone would leave the merge
            // without its pictures.
            engine::GameObject* item = s.CreateObject(i == 0 ? "MergeItem1" : "MergeItem2", o);
            engine::SpriteRenderer* r = AddRenderer(item, draw::kMergeItem);
            r->SetEnabled(false);
            (i == 0 ? plane->mergeItem1 : plane->mergeItem2) = r;
        }
        plane->animator = o->AddComponent<engine::Animator>();
        plane->animator->AddState("Idle");
        plane->animator->AddState("Merge", {kMergeClip, false, SampleMerge});
        plane->animator->AddState("MergeDone", {kMergeDoneClip, false, SampleMergeDone});
        // MergeDone is the one state given an exit to Idle here; Merge has none.
        plane->animator->AddExitTransition("MergeDone", "Idle");
        plane->flyPlanePrefab = FlyingCopy();
        return o;
    };
}

engine::Template HomeTemplates::FlyingCopy() {
    return [](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("FlyingMonster", parent);
        auto* copy = o->AddComponent<FlyPlane>();
        copy->monsterSprite = AddRenderer(s.CreateObject("Picture", o), draw::kFlyer);
        auto* trigger = o->AddComponent<engine::Collider2D>();
        // The reverse of the monster's collider: this one is a contact trigger and takes no
        // pointer input.
        trigger->isTrigger = true;
        trigger->pointerTarget = false;
        trigger->radius = 0.4f;
        return o;
    };
}

engine::Template HomeTemplates::Box() {
    return [](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("GiftBox", parent);
        auto* box = o->AddComponent<GiftBox>();
        // The renderer belongs on the root, since SampleOpen looks for it there to fade the box.
        box->spriteRenderer = AddRenderer(o, draw::kBox);
        box->box1 = s.engine().resources().LoadSprite("Boxes/box1");
        box->box2 = s.engine().resources().LoadSprite("Boxes/box2");
        auto* hit = o->AddComponent<engine::Collider2D>();
        hit->shape = engine::Collider2D::Shape::Box;
        hit->size = {0.8f, 0.8f};
        hit->SetContacts(false);  // a tap's, as the monster's
        box->animator = o->AddComponent<engine::Animator>();
        box->animator->AddState("Idle");
        box->animator->AddState("Open", {kOpenClip, false, SampleOpen});
        // The "open" trigger leads from Idle to Open, and no transition is added back.
        box->animator->AddTriggerTransition("Idle", "open", "Open");
        return o;
    };
}

engine::Template HomeTemplates::CoinBurst() {
    return [](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("CoinEffect", parent);
        // Loaded once per burst and shared by its coins.
        const auto coin = s.engine().resources().LoadSprite("Icons/coin");
        for (int i = 0; i < kBurstCoins; ++i) {
            engine::GameObject* c = s.CreateObject("Coin", o);
            AddRenderer(c, draw::kCoinBurst)->sprite = coin;
            SetWorldHeight(c, coin, 0.38f);
        }
        o->AddComponent<CoinRise>();
        return o;
    };
}

}  // namespace game
