/*
 * Sends pointer and key events through the input queue and checks who receives them, and also
 * covers trigger contacts and the camera's mapping between screen and world. Queued events take
 * effect when a frame runs, so the tests choose whether events share a frame or fall in separate
 * ones. World objects write what they hear into one shared log, which shows the order across
 * objects as well as the number of calls. Presses on world objects are given in world units and
 * turned into pixels by the camera, while those on the interface are given in pixels directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Several objects write to the same `log`, which must be set before the first event arrives. The
// last drag and release points are kept apart, in world units, for tests that check where an event
// happened.
struct PointerLog : Component {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEvent&) override { log->push_back(gameObject()->name + ":down"); }
    void OnPointerDrag(const PointerEvent& e) override {
        log->push_back(gameObject()->name + ":drag");
        lastDrag = e.world;
    }
    void OnPointerUp(const PointerEvent& e) override {
        log->push_back(gameObject()->name + ":up");
        lastUp = e.world;
    }
    Vec3 lastDrag;
    Vec3 lastUp;
};

struct TriggerCount : Component {
    int enters = 0;
    void OnTriggerEnter(Collider2D*) override { ++enters; }
};

class InputTest : public EngineTest {
  protected:
    std::vector<std::string> log;
    // The sprite gives the object its sorting order and the collider the area that can be pressed,
    // so a press more than half a unit from `at` misses it.
    GameObject* WorldThing(const std::string& name, Vec3 at, int order) {
        GameObject* o = scene().CreateObject(name);
        o->transform.localPosition = at;
        o->AddComponent<SpriteRenderer>()->sortingOrder = order;
        o->AddComponent<Collider2D>()->radius = 0.5f;
        o->AddComponent<PointerLog>()->log = &log;
        return o;
    }
    Vec2 Screen(Vec3 w) { return engine.camera().WorldToScreen(w); }
    // A button of `size` in the middle of a canvas, counting its clicks in `clicks`.
    UIButton* Button(Vec2 size, int* clicks) {
        GameObject* canvas = scene().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        GameObject* btn = scene().CreateObject("button", canvas);
        btn->transform.localPosition = {640, 360, 0};
        auto* b = btn->AddComponent<UIButton>();
        b->size = size;
        // The handler keeps the pointer, so the caller's counter must live as long as the button
        // can be clicked.
        b->onClick.Connect(b, [clicks] { ++*clicks; });
        return b;
    }
};

// The press at x 0.1 lies within 0.5 of both "low" and "high", so the order decides: 10 beats 2.
// "far" has order 50 but is out of reach. A held object hears a drag in each frame, even if the
// pointer rests: one in the frame of the press and two in the next two. The frame of the release
// adds none. The pointer ends far from "high", which still gets the events.
TEST_F(InputTest, PressGoesToTheHighestSortingOrderAndDragFollowsIt) {
    WorldThing("low", {0, 0, 0}, 2);
    GameObject* high = WorldThing("high", {0.2f, 0, 0}, 10);
    WorldThing("far", {5, 0, 0}, 50);
    engine.input().QueuePointerDown(Screen({0.1f, 0, 0}));
    Frames(1);
    engine.input().QueuePointerMove(Screen({3, 2, 0}));
    Frames(2);
    engine.input().QueuePointerUp(Screen({3, 2, 0}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"high:down", "high:drag", "high:drag", "high:drag", "high:up"}));
    EXPECT_NEAR(high->GetComponent<PointerLog>()->lastDrag.x, 3, 1e-4);
}

TEST_F(InputTest, APressWhileOneIsHeldFirstReleasesTheHeldOneWhereThePointerWas) {
    GameObject* a = WorldThing("a", {0, 0, 0}, 2);
    WorldThing("b", {5, 0, 0}, 2);
    // Press and move share a frame, so "a" gets its down and a single drag, with the pointer
    // already at (1, 1). That is where its release must be reported later, not at the new press at
    // (5, 0).
    engine.input().QueuePointerDown(Screen({0, 0, 0}));
    engine.input().QueuePointerMove(Screen({1, 1, 0}));
    Frames(1);
    // A second finger (or a mouse-up that never came), in another frame.
    engine.input().QueuePointerDown(Screen({5, 0, 0}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:drag", "a:up", "b:down", "b:drag"}));
    EXPECT_NEAR(a->GetComponent<PointerLog>()->lastUp.x, 1, 1e-4);
    EXPECT_NEAR(a->GetComponent<PointerLog>()->lastUp.y, 1, 1e-4);
    EXPECT_EQ(engine.input().pressedObject()->name, "b");

    // Within one frame too; and a release with nothing held reaches nobody.
    log.clear();
    engine.input().QueuePointerDown(Screen({0, 0, 0}));
    engine.input().QueuePointerUp(Screen({0, 0, 0}));
    engine.input().QueuePointerUp(Screen({0, 0, 0}));
    Frames(1);
    // "b" is still held from before, so the new press releases it first. "a" goes down and up in
    // one frame and so hears no drag, and the second release adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"b:up", "a:down", "a:up"}));
    EXPECT_FALSE(engine.input().pointerHeld());
}

TEST_F(InputTest, InterfaceTakesThePressBeforeTheWorld) {
    WorldThing("world", {0, 0, 0}, 100);
    int clicks = 0;
    UIButton* b = Button({200, 100}, &clicks);
    // This point is 10 pixels from the middle in each direction, inside both the button and the
    // world object behind it. The object's sorting order of 100 does not help it against the
    // interface.
    engine.input().QueuePointerDown({650, 370});
    Frames(1);
    engine.input().QueuePointerUp({650, 370});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());

    // Released away from the button: no click. Disabled: no click either.
    engine.input().QueuePointerDown({650, 370});
    Frames(1);
    engine.input().QueuePointerUp({100, 100});
    Frames(1);
    b->interactable = false;
    // Click is called directly, without a pointer, so the disabled state must be respected there
    // too.
    b->Click();
    EXPECT_EQ(clicks, 1);
}

// A panel's buttons grow and move while it pops in: the finger that went down on one and comes up
// where it went down has tapped it, wherever the button has gone meanwhile.
TEST_F(InputTest, AButtonMovingUnderAStillFingerTakesTheTap) {
    int clicks = 0;
    GameObject* btn = Button({40, 40}, &clicks)->gameObject();
    // The button spans 620 to 660 across, so 655 is on it. After the move it spans 680 to 720, and
    // the release at 655 no longer touches it.
    engine.input().QueuePointerDown({655, 360});
    Frames(1);
    btn->transform.localPosition = {700, 380, 0};  // well clear of the finger now
    engine.input().QueuePointerUp({655, 360});
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // A finger that slid off by more than a tap's wobble has not tapped.
    engine.input().QueuePointerDown({700, 380});
    Frames(1);
    // Moving the button back leaves the release off it, so the click could only come from the tap
    // rule, and the finger has gone 2 pixels beyond that rule's limit.
    btn->transform.localPosition = {640, 360, 0};
    engine.input().QueuePointerUp({700 + Input::kDragThreshold + 2, 380});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, KeyDownLastsOneFrame) {
    engine.input().QueueKeyDown(Key::Space);
    Frames(1);
    EXPECT_TRUE(engine.input().GetKeyDown(Key::Space) == false);  // cleared once the frame is over
    struct KeyWatch : Component {
        int seen = 0;
        // Adds one for each frame in which the key reads as down, so a key that stayed down over
        // the three frames below would give more than 1.
        void Update() override { seen += engine().input().GetKeyDown(Key::Back); }
    };
    auto* w = scene().CreateObject("k")->AddComponent<KeyWatch>();
    Frames(1);
    engine.input().QueueKeyDown(Key::Back);
    Frames(3);
    EXPECT_EQ(w->seen, 1);
}

// Only the goal is a trigger, yet both objects hear of the contact. The goal reaches 0.5 from its
// centre and the flyer 0.2, so they overlap at x 0 and 0.3 and are apart at 3.
TEST_F(InputTest, TriggerEnterOncePerOverlapAndAgainAfterLeaving) {
    GameObject* goal = scene().CreateObject("goal");
    auto* gc = goal->AddComponent<Collider2D>();
    gc->isTrigger = true;
    gc->shape = Collider2D::Shape::Box;
    gc->size = {1, 1};
    GameObject* flyer = scene().CreateObject("flyer");
    flyer->AddComponent<Collider2D>()->radius = 0.2f;
    auto* count = flyer->AddComponent<TriggerCount>();
    auto* goalCount = goal->AddComponent<TriggerCount>();

    flyer->transform.localPosition = {0, 0, 0};
    Seconds(0.5);  // a standing overlap
    EXPECT_EQ(count->enters, 1);
    EXPECT_EQ(goalCount->enters, 1);
    flyer->transform.localPosition = {3, 0, 0};
    // Contacts are found in the fixed steps, which are longer than a frame. One frame could pass
    // without a step and the parting would go unseen, so three are run.
    Frames(3);
    flyer->transform.localPosition = {0.3f, 0, 0};
    Frames(3);
    EXPECT_EQ(count->enters, 2);
}

// The screen of 1280 by 720 shows 16 by 9 units, 80 pixels to a unit, with the world's origin in
// the middle. Screen y grows downwards and world y upwards, so the top right corner (1280, 0) is
// (640 / 80, 360 / 80) = (8, 4.5). The second argument comes back as z.
TEST_F(InputTest, ScreenAndWorldRoundTrip) {
    const Camera& cam = engine.camera();
    EXPECT_EQ(cam.ScreenToWorld({640, 360}).xy().x, 0);
    Vec3 w = cam.ScreenToWorld({1280, 0}, 2);
    EXPECT_FLOAT_EQ(w.x, 8);
    EXPECT_FLOAT_EQ(w.y, 4.5f);
    EXPECT_FLOAT_EQ(w.z, 2);
    Vec2 s = cam.WorldToScreen({-8, -4.5f, 0});
    EXPECT_FLOAT_EQ(s.x, 0);
    EXPECT_FLOAT_EQ(s.y, 720);
}

}  // namespace
