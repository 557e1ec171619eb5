// What the frame skips to be quick must never change what it does: components without a hook are
// left out, world values are kept until something moves, and the physics tests only pairs that can
// touch. Each is checked against the plain way of doing it, on many random changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/scene.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// ---- hooks ---------------------------------------------------------------------------------

struct Counts {
    int updates = 0, fixed = 0;
};

struct PublicHooks : Component {
    Counts* n = nullptr;
    void Update() override { ++n->updates; }
    void FixedUpdate() override { ++n->fixed; }
};

// Overrides out of sight of the engine's check.
class HiddenHooks : public Component {
  public:
    Counts* n = nullptr;

  private:
    void Update() override { ++n->updates; }
    void FixedUpdate() override { ++n->fixed; }
};

// Gets its hooks from the class it derives from.
struct InheritedHooks : PublicHooks {};

struct OnlyFixed : Component {
    Counts* n = nullptr;
    void FixedUpdate() override { ++n->fixed; }
};

struct NoHooks : Component {};

class HooksTest : public EngineTest {
  protected:
    template <class T>
    Counts Run() {
        Counts n;
        GameObject* o = scene().CreateObject("o");
        o->AddComponent<NoHooks>();
        if constexpr (!std::is_same_v<T, NoHooks>) o->AddComponent<T>()->n = &n;
        o->AddComponent<NoHooks>();
        Seconds(1);
        scene().Destroy(o);  // before its counts go
        return n;
    }
};

TEST_F(HooksTest, EveryClassWithAHookGetsItWhereverItIsDeclared) {
    // One second: 60 frames, 50 fixed steps.
    EXPECT_EQ(Run<PublicHooks>().updates, 60);
    EXPECT_EQ(Run<PublicHooks>().fixed, 50);
    EXPECT_EQ(Run<HiddenHooks>().updates, 60);
    EXPECT_EQ(Run<HiddenHooks>().fixed, 50);
    EXPECT_EQ(Run<InheritedHooks>().updates, 60);
    EXPECT_EQ(Run<InheritedHooks>().fixed, 50);
    EXPECT_EQ(Run<OnlyFixed>().updates, 0);
    EXPECT_EQ(Run<OnlyFixed>().fixed, 50);
    EXPECT_FALSE(hooks::HasUpdate<NoHooks>());
    EXPECT_FALSE(hooks::HasFixedUpdate<NoHooks>());
    EXPECT_FALSE(hooks::HasUpdate<OnlyFixed>());
}

TEST_F(HooksTest, UpdatesFollowCreationOrderThroughDestroysAndDeactivations) {
    std::vector<std::string> heard;
    struct Named : Component {
        std::vector<std::string>* heard = nullptr;
        void Update() override { heard->push_back(gameObject()->name); }
    };
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d"}) {
        GameObject* o = scene().CreateObject(name);
        o->AddComponent<NoHooks>();
        o->AddComponent<Named>()->heard = &heard;
        objects.push_back(o);
    }
    Frames(1);
    scene().Destroy(objects[1]);
    objects[2]->SetActive(false);
    Frames(1);
    objects[2]->SetActive(true);
    GameObject* e = scene().CreateObject("e");
    e->AddComponent<Named>()->heard = &heard;
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "d", "a", "d", "a", "c", "d", "e"}));
}

// Writes its object's name down at each Update, then does once what it was asked to.
struct NamedUpdates : Component {
    std::vector<std::string>* heard = nullptr;
    std::function<void()> then;
    void Update() override {
        heard->push_back(gameObject()->name);
        if (then) std::exchange(then, nullptr)();
    }
};

// A frame goes through only the components that run, yet one that an earlier Update wakes,
// shows or starts resting is heard (or not) in that same frame, as a pass over them all has it.
TEST_F(HooksTest, WhoRunsFollowsChangesMadeDuringThePass) {
    std::vector<std::string> heard;
    struct Named : NamedUpdates {
        void FixedUpdate() override { heard->push_back(gameObject()->name + "!"); }
    };
    std::vector<Named*> c;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        c.push_back(scene().CreateObject(name)->AddComponent<Named>());
        c.back()->heard = &heard;
    }
    Frames(1);
    c[2]->SetResting(true);
    c[3]->gameObject()->SetActive(false);
    Seconds(0.02);  // a frame and its fixed step without them
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "d", "e", "a", "b", "e", "a!", "b!", "e!"}));
    heard.clear();
    c[0]->then = [&] { c[2]->SetResting(false), c[3]->gameObject()->SetActive(true); };
    c[1]->then = [&] { c[4]->SetResting(true); };
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "d", "a!", "b!", "c!", "d!"}));
}

// Enabling, disabling, adding and destroying during the pass: those after the one that did it
// are heard (or not) as a pass over them all would have it; one added waits for its Start.
TEST_F(HooksTest, EnablingDisablingAddingAndDestroyingDuringThePassActAsInAPassOverAll) {
    std::vector<std::string> heard;
    std::vector<NamedUpdates*> c;
    auto add = [&](const char* name) {
        c.push_back(scene().CreateObject(name)->AddComponent<NamedUpdates>());
        c.back()->heard = &heard;
    };
    for (const char* name : {"a", "b", "c", "d", "e"}) add(name);
    Frames(1);
    heard.clear();
    c[1]->then = [&] {
        c[2]->SetEnabled(false);
        scene().Destroy(c[3]->gameObject());
        add("f");
    };
    Frames(1);
    c[0]->then = [&] { c[2]->SetEnabled(true); };
    Frames(1);
    c[4]->then = [&] { c[0]->SetEnabled(false), c[1]->SetEnabled(false); };
    c[5]->then = [&] { c[1]->SetEnabled(true); };  // after it, yet too late for this pass
    Frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "e",            //
                                               "a", "b", "c", "e", "f",  //
                                               "a", "b", "c", "e", "f",  //
                                               "b", "c", "e", "f"}));
}

// What runs is kept between frames: objects without a hook coming and going (a coin burst's
// pictures) leave it as it is, and one with a hook is heard from its first frame on.
TEST_F(HooksTest, ObjectsWithoutHooksComeAndGoWithoutWorkingOutAgainWhoRuns) {
    Counts n;
    for (int i = 0; i < 3; ++i) scene().CreateObject("runs")->AddComponent<PublicHooks>()->n = &n;
    Frames(1);
    const unsigned long kept = scene().runnerRebuilds();
    for (int i = 0; i < 20; ++i) {
        GameObject* picture = scene().CreateObject("picture");
        picture->AddComponent<NoHooks>();
        scene().CreateObject("part", picture)->AddComponent<NoHooks>();
        Frames(1);
        picture->SetActive(false);
        picture->SetActive(true);
        scene().Destroy(picture);
        Frames(1);
    }
    EXPECT_EQ(scene().runnerRebuilds(), kept);
    EXPECT_EQ(n.updates, 3 * 41);
    scene().CreateObject("late")->AddComponent<PublicHooks>()->n = &n;
    Frames(1);
    EXPECT_GT(scene().runnerRebuilds(), kept);
    EXPECT_EQ(n.updates, 3 * 41 + 4);
}

// ---- components by class ------------------------------------------------------------------

TEST_F(EngineTest, GetComponentGivesTheFirstOfTheClassOrDerivedFromIt) {
    GameObject* o = scene().CreateObject("o");
    auto* noHooks = o->AddComponent<NoHooks>();
    auto* inherited = o->AddComponent<InheritedHooks>();  // a PublicHooks, ahead of the exact one
    o->AddComponent<PublicHooks>();
    EXPECT_EQ(o->GetComponent<PublicHooks>(), inherited);
    EXPECT_EQ(o->GetComponent<InheritedHooks>(), inherited);
    EXPECT_EQ(o->GetComponent<NoHooks>(), noHooks);
    EXPECT_EQ(o->GetComponent<Component>(), noHooks);
    EXPECT_EQ(o->GetComponent<OnlyFixed>(), nullptr);
    GameObject* p = scene().CreateObject("p");
    auto* exact = p->AddComponent<PublicHooks>();
    EXPECT_EQ(p->GetComponent<PublicHooks>(), exact);
    EXPECT_EQ(p->GetComponent<InheritedHooks>(), nullptr);  // a base is not what derives from it
}

// ---- transforms ----------------------------------------------------------------------------

// The world values worked out from the locals every time, as the kept ones must read.
struct World {
    Vec3 position, scale;
    float rotation;
};

Vec3 Rotated(Vec3 p, float degrees) {
    if (degrees == 0) return p;
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

Vec3 PointToWorld(const GameObject* o, Vec3 local) {
    for (; o; o = o->parent()) {
        const Transform& t = o->transform;
        local = Rotated(local.Scaled(t.localScale), t.localRotation) + t.localPosition;
    }
    return local;
}

World Reference(const GameObject* o) {
    World w{o->transform.localPosition, o->transform.localScale, o->transform.localRotation};
    if (const GameObject* p = o->parent()) {
        const World up = Reference(p);
        w.scale = up.scale.Scaled(o->transform.localScale);
        w.rotation = up.rotation + o->transform.localRotation;
        w.position = PointToWorld(p, o->transform.localPosition);
    }
    return w;
}

TEST_F(EngineTest, KeptWorldValuesFollowEveryChangeOfTheLocalsAndTheParents) {
    std::mt19937 rng(11);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto some = [&] { return std::uniform_real_distribution<float>(-3, 3)(rng); };
    std::vector<GameObject*> all;
    for (int i = 0; i < 8; ++i)
        all.push_back(scene().CreateObject("o" + std::to_string(i), i ? all[pick(i)] : nullptr));

    for (int step = 0; step < 400; ++step) {
        GameObject* o = all[pick(int(all.size()))];
        switch (pick(6)) {
            case 0:
                o->transform.localPosition = {some(), some(), some()};
                break;
            case 1:
                o->transform.localScale = {some(), some(), 1};
                break;
            case 2:
                o->transform.localRotation = some() * 60;
                break;
            case 3:
                o->transform.SetPosition({some(), some(), 0});
                break;
            case 4:
                o->transform.SetRotation(some() * 60);
                break;
            case 5: {
                GameObject* to = all[pick(int(all.size()))];
                o->SetParent(to == o ? nullptr : to, pick(2) == 0);  // a loop is refused
                break;
            }
        }
        // Read some of them now and then, so that kept values meet later changes.
        if (pick(3) != 0) continue;
        for (GameObject* x : all) {
            const World w = Reference(x);
            ASSERT_EQ(x->transform.position(), w.position) << "step " << step << ", " << x->name;
            ASSERT_EQ(x->transform.lossyScale(), w.scale) << "step " << step << ", " << x->name;
            ASSERT_EQ(x->transform.rotation(), w.rotation) << "step " << step << ", " << x->name;
        }
    }
}

TEST_F(EngineTest, LocalValuesReadAndSetAsPlainValues) {
    GameObject* a = scene().CreateObject("a");
    GameObject* b = scene().CreateObject("b", a);
    a->transform.localPosition = {1, 2, 3};
    b->transform.localPosition = a->transform.localPosition;  // one from another
    const Vec3 shifted = a->transform.localPosition + Vec3(1, 0, 0);
    EXPECT_EQ(shifted, Vec3(2, 2, 3));
    EXPECT_EQ(b->transform.localPosition.y, 2.0f);
    EXPECT_EQ(b->transform.position(), Vec3(2, 4, 6));
    a->transform.localPosition = {};
    EXPECT_EQ(b->transform.position(), Vec3(1, 2, 3));
}

// ---- physics -------------------------------------------------------------------------------

struct Contacts : Component {
    std::vector<std::pair<std::string, std::string>>* heard = nullptr;
    void OnTriggerEnter(Collider2D* other) override {
        heard->emplace_back(gameObject()->name, other->gameObject()->name);
    }
};

// Every pair tested at every step, each shape worked out afresh from the transforms, as the
// contacts must come out.
class AllPairs {
  public:
    static bool Overlap(const Collider2D& a, const Collider2D& b) {
        struct Plain {
            bool circle;
            Vec2 c;
            float r;
            Vec2 half;
        };
        auto plain = [](const Collider2D& k) {
            const Vec3 s = k.transform().lossyScale();
            const float sx = std::fabs(s.x), sy = std::fabs(s.y);
            const Vec2 c = k.transform().position().xy() + Vec2(k.offset.x * s.x, k.offset.y * s.y);
            return k.shape == Collider2D::Shape::Circle
                       ? Plain{true, c, k.radius * std::max(sx, sy), {}}
                       : Plain{false, c, 0, {k.size.x * sx / 2, k.size.y * sy / 2}};
        };
        const Plain p = plain(a), q = plain(b);
        auto circleBox = [](const Plain& c, const Plain& box) {
            const float dx = std::clamp(c.c.x, box.c.x - box.half.x, box.c.x + box.half.x) - c.c.x;
            const float dy = std::clamp(c.c.y, box.c.y - box.half.y, box.c.y + box.half.y) - c.c.y;
            return dx * dx + dy * dy < c.r * c.r;
        };
        if (p.circle && q.circle) {
            const float dx = p.c.x - q.c.x, dy = p.c.y - q.c.y, r = p.r + q.r;
            return dx * dx + dy * dy < r * r;
        }
        if (!p.circle && !q.circle)
            return std::fabs(p.c.x - q.c.x) < p.half.x + q.half.x &&
                   std::fabs(p.c.y - q.c.y) < p.half.y + q.half.y;
        return p.circle ? circleBox(p, q) : circleBox(q, p);
    }

    std::vector<std::pair<std::string, std::string>> Step(const std::vector<Collider2D*>& colliders) {
        std::vector<std::pair<std::string, std::string>> out;
        std::vector<std::pair<const Collider2D*, const Collider2D*>> now;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                const Collider2D *a = colliders[i], *b = colliders[j];
                if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
                if ((!a->isTrigger && !b->isTrigger) || !Overlap(*a, *b)) continue;
                now.emplace_back(a, b);
                if (std::find(touching_.begin(), touching_.end(), now.back()) != touching_.end()) continue;
                out.emplace_back(a->gameObject()->name, b->gameObject()->name);
                out.emplace_back(b->gameObject()->name, a->gameObject()->name);
            }
        touching_ = now;
        return out;
    }

  private:
    std::vector<std::pair<const Collider2D*, const Collider2D*>> touching_;
};

TEST_F(EngineTest, TriggerContactsAreThoseOfTestingEveryPair) {
    std::mt19937 rng(5);
    auto some = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<std::pair<std::string, std::string>> heard;
    std::vector<Collider2D*> colliders;
    std::vector<GameObject*> movers;
    GameObject* board = scene().CreateObject("board");
    board->transform.localScale = {0.8f, 1.2f, 1};
    for (int i = 0; i < 24; ++i) {
        GameObject* o = scene().CreateObject("c" + std::to_string(i), i % 3 == 0 ? board : nullptr);
        o->transform.localPosition = {some(-6, 6), some(-4, 4), 0};
        auto* c = o->AddComponent<Collider2D>();
        c->isTrigger = i % 4 == 0;
        c->shape = i % 5 == 0 ? Collider2D::Shape::Box : Collider2D::Shape::Circle;
        c->radius = some(0.2f, 1.0f);
        c->size = {some(0.3f, 2.0f), some(0.3f, 2.0f)};
        o->AddComponent<Contacts>()->heard = &heard;
        colliders.push_back(c);
        if (i % 2 == 0) movers.push_back(o);
    }
    AllPairs reference;
    for (int step = 0; step < 300; ++step) {
        for (GameObject* m : movers) {
            const Vec3 p = m->transform.localPosition;
            m->transform.localPosition = {std::clamp(p.x + some(-0.4f, 0.4f), -6.0f, 6.0f),
                                          std::clamp(p.y + some(-0.4f, 0.4f), -4.0f, 4.0f), 0};
        }
        if (step % 37 == 0) movers[step % movers.size()]->SetActive(step % 2 == 0);
        if (step % 53 == 0) board->transform.localPosition = {some(-1, 1), 0, 0};
        if (step % 71 == 0) board->transform.localScale = {some(0.6f, 1.4f), some(0.6f, 1.4f), 1};
        // The shapes of colliders that stand still change too: what a collider keeps of its
        // shape must follow.
        Collider2D* reshaped = colliders[step % colliders.size()];
        if (step % 3 == 0) reshaped->radius = some(0.2f, 1.0f);
        if (step % 7 == 0) reshaped->size = {some(0.3f, 2.0f), some(0.3f, 2.0f)};
        if (step % 11 == 0) reshaped->offset = {some(-0.5f, 0.5f), some(-0.5f, 0.5f)};
        if (step % 13 == 0)
            reshaped->shape = reshaped->shape == Collider2D::Shape::Box ? Collider2D::Shape::Circle
                                                                        : Collider2D::Shape::Box;
        heard.clear();
        engine.physics().Step();
        ASSERT_EQ(heard, reference.Step(colliders)) << "step " << step;
    }
}

}  // namespace
