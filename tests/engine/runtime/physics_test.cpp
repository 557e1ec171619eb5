#include "engine/runtime/physics.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "tests/support/engine_fixture.hpp"

// Counts the allocations made on this thread while `counting` is on: the physics step must make
// none. The address sanitizer's allocator tells of each one; other builds do not count.
namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace {
constexpr bool kCounts = true;
[[maybe_unused]] const int hooked = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t) { allocations += counting; }, [](const volatile void*) {});
}  // namespace
#else
namespace {
constexpr bool kCounts = false;
}  // namespace
#endif

using namespace engine;
using testing_support::EngineTest;

namespace {

// Writes "self<-other" into the journal for every contact its object hears.
struct Heard : Component {
    testing_support::Journal* journal = nullptr;
    std::function<void(Collider2D*)> then;  // what the handler does besides
    void OnTriggerEnter(Collider2D* other) override {
        journal->Add(gameObject()->name + "<-" + other->gameObject()->name);
        if (then) then(other);
    }
};

struct Pressed : Component {
    int presses = 0;
    void OnPointerDown(const PointerEvent&) override { ++presses; }
};

class PhysicsTest : public EngineTest {
  protected:
    // A collider of radius 0.5 at `at`, made as the game's templates make theirs: its fields set
    // before it wakes.
    GameObject* Thing(const std::string& name, Vec3 at, bool trigger, bool contacts = true,
                      GameObject* parent = nullptr) {
        return scene().Instantiate(
            [&](Scene& s, GameObject* p) {
                GameObject* o = s.CreateObject(name, p);
                o->transform.localPosition = at;
                auto* c = o->AddComponent<Collider2D>();
                c->isTrigger = trigger;
                c->SetContacts(contacts);
                o->AddComponent<Heard>()->journal = &journal;
                return o;
            },
            parent);
    }
    static Collider2D* Body(GameObject* o) { return o->GetComponent<Collider2D>(); }
    std::vector<std::string> Step() {
        journal.lines.clear();
        engine.physics().Step();
        return journal.lines;
    }
    using Lines = std::vector<std::string>;
};

struct PairCase {
    const char* name;
    bool aTrigger, aContacts, bTrigger, bContacts;
    bool reported;
};

class PhysicsPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// Two colliders that meet, part and meet again: reported each time they meet when one is a
// trigger and both take part in contacts, never otherwise.
TEST_P(PhysicsPairTest, AnOverlapIsReportedOnlyBetweenCollidersThatTakePartWithATrigger) {
    const PairCase& k = GetParam();
    GameObject* a = Thing("a", {0, 0, 0}, k.aTrigger, k.aContacts);
    GameObject* b = Thing("b", {0.3f, 0, 0}, k.bTrigger, k.bContacts);
    const Lines both = k.reported ? Lines{"a<-b", "b<-a"} : Lines{};
    EXPECT_EQ(Step(), both);
    EXPECT_EQ(Step(), Lines{});  // standing
    b->transform.localPosition = {3, 0, 0};
    EXPECT_EQ(Step(), Lines{});
    b->transform.localPosition = {0, 0.2f, 0};
    EXPECT_EQ(Step(), both);
    // Taking part or not, each stays a hit area for the pointer.
    EXPECT_EQ(engine.physics().colliders(), (std::vector<Collider2D*>{Body(a), Body(b)}));
    EXPECT_TRUE(Body(a)->ContainsPoint({0, 0}));
    EXPECT_TRUE(Body(b)->ContainsPoint({0, 0.2f}));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PhysicsPairTest,
    ::testing::Values(PairCase{"TriggerAndHitArea", true, true, false, true, true},
                      PairCase{"TwoTriggers", true, true, true, true, true},
                      PairCase{"NoTrigger", false, true, false, true, false},
                      PairCase{"TriggerAndPointerOnlyHitArea", true, true, false, false, false},
                      PairCase{"PointerOnlyTriggerAndHitArea", true, false, false, true, false},
                      PairCase{"TriggerAndPointerOnlyTrigger", true, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, APointerOnlyHitAreaStillTakesThePress) {
    GameObject* monster = Thing("monster", {0, 0, 0}, false, false);
    Body(Thing("goal", {0, 0, 0}, true))->pointerTarget = false;
    auto* pressed = monster->AddComponent<Pressed>();
    engine.input().QueuePointerDown(engine.camera().WorldToScreen({0.1f, 0, 0}));
    Frames(1);
    EXPECT_EQ(pressed->presses, 1);
    EXPECT_EQ(journal.lines, Lines{});
}

struct MoveCase {
    const char* name;
    // Brings the flyer (a child of `holder`) into the goal at the origin, or takes it out again.
    std::function<void(GameObject* flyer, GameObject* holder, bool in)> move;
};

class PhysicsMoveTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

// What a collider keeps of its place between steps must follow every way it can move.
TEST_P(PhysicsMoveTest, AColliderThatMovesIsReportedWhereItIsNow) {
    Thing("goal", {0, 0, 0}, true);
    GameObject* holder = scene().CreateObject("holder");
    holder->transform.localPosition = {4, 0, 0};
    GameObject* flyer = Thing("flyer", {0, 0, 0}, true, true, holder);
    EXPECT_EQ(Step(), Lines{});
    for (int lap = 0; lap < 2; ++lap) {
        GetParam().move(flyer, holder, true);
        EXPECT_EQ(Step(), (Lines{"goal<-flyer", "flyer<-goal"})) << "lap " << lap;
        EXPECT_EQ(Step(), Lines{});
        GetParam().move(flyer, holder, false);
        EXPECT_EQ(Step(), Lines{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PhysicsMoveTest,
    ::testing::Values(MoveCase{"ItsOwnPlace",
                               [](GameObject* f, GameObject*, bool in) {
                                   f->transform.localPosition = {in ? -3.8f : 0, 0, 0};
                               }},
                      MoveCase{"ItsWorldPlace",
                               [](GameObject* f, GameObject*, bool in) {
                                   f->transform.SetPosition({in ? 0.2f : 4, 0, 0});
                               }},
                      MoveCase{"ItsParent",
                               [](GameObject*, GameObject* h, bool in) {
                                   h->transform.localPosition = {in ? 0.1f : 4, 0, 0};
                               }},
                      MoveCase{"ItsParentsScale",
                               [](GameObject*, GameObject* h, bool in) {
                                   h->transform.localScale = {in ? 8.0f : 1, 1, 1};
                               }},
                      MoveCase{"ItsOffset",
                               [](GameObject* f, GameObject*, bool in) {
                                   f->GetComponent<Collider2D>()->offset = {in ? -3.9f : 0, 0};
                               }},
                      MoveCase{"ItsSize",
                               [](GameObject* f, GameObject*, bool in) {
                                   f->GetComponent<Collider2D>()->radius = in ? 3.8f : 0.5f;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ACollidersPartInContactsMayChangeAtAnyTime) {
    GameObject* goal = Thing("goal", {0, 0, 0}, true);
    GameObject* flyer = Thing("flyer", {0.2f, 0, 0}, false);
    EXPECT_EQ(Step(), (Lines{"goal<-flyer", "flyer<-goal"}));
    // Out of contacts, it is not heard however it moves...
    Body(flyer)->SetContacts(false);
    EXPECT_EQ(Step(), Lines{});
    flyer->transform.localPosition = {3, 0, 0};
    EXPECT_EQ(Step(), Lines{});
    flyer->transform.localPosition = {0.1f, 0, 0};
    EXPECT_EQ(Step(), Lines{});
    // ...and back in, the overlap it stands in begins anew, once.
    Body(flyer)->SetContacts(true);
    Body(flyer)->SetContacts(true);
    EXPECT_EQ(Step(), (Lines{"goal<-flyer", "flyer<-goal"}));
    EXPECT_EQ(Step(), Lines{});
    Body(goal)->SetContacts(false);
    Body(goal)->SetContacts(false);
    flyer->transform.localPosition = {3, 0, 0};
    EXPECT_EQ(Step(), Lines{});
    flyer->transform.localPosition = {0, 0, 0};
    EXPECT_EQ(Step(), Lines{});
}

// A collider that comes back into contacts keeps its place in the order of registration, which is
// the order contacts are reported in.
TEST_F(PhysicsTest, ContactsAreReportedInTheOrderOfRegistration) {
    GameObject* first = Thing("first", {5, 0, 0}, false);
    GameObject* goal = Thing("goal", {0, 0, 0}, true);
    GameObject* last = Thing("last", {-5, 0, 0}, false);
    Body(first)->SetContacts(false);
    Body(first)->SetContacts(true);
    EXPECT_EQ(Step(), Lines{});
    first->transform.localPosition = {0.1f, 0, 0};
    last->transform.localPosition = {-0.1f, 0, 0};
    EXPECT_EQ(Step(), (Lines{"first<-goal", "goal<-first", "goal<-last", "last<-goal"}));
    (void)goal;
}

// Contacts are delivered after the step has looked at every pair, so the handlers may add, move,
// destroy or take out colliders, those of the contacts still to be delivered among them.
TEST_F(PhysicsTest, HandlersMayChangeTheCollidersDuringAStep) {
    GameObject* goal = Thing("goal", {0, 0, 0}, true);
    GameObject* a = Thing("a", {0.1f, 0, 0}, false);
    GameObject* b = Thing("b", {-0.1f, 0, 0}, false);
    GameObject* c = Thing("c", {0, 0.1f, 0}, false);
    GameObject* made = nullptr;
    // The first contact heard destroys b, takes c out of contacts, adds a collider on the goal
    // and moves a away.
    goal->GetComponent<Heard>()->then = [&](Collider2D* other) {
        if (other->gameObject() != a) return;
        scene().Destroy(b);
        Body(c)->SetContacts(false);
        made = Thing("made", {0, 0, 0}, false);
        a->transform.localPosition = {3, 0, 0};
    };
    EXPECT_EQ(Step(), (Lines{"goal<-a", "a<-goal"}));
    // The one made meets the goal at the next step; a has gone and comes back.
    EXPECT_EQ(Step(), (Lines{"goal<-made", "made<-goal"}));
    a->transform.localPosition = {0, 0, 0};
    goal->GetComponent<Heard>()->then = nullptr;
    EXPECT_EQ(Step(), (Lines{"goal<-a", "a<-goal"}));
    Frames(1);  // b's end
    EXPECT_EQ(engine.physics().colliders(),
              (std::vector<Collider2D*>{Body(goal), Body(a), Body(c), Body(made)}));

    // A handler that destroys what it touched: the other side of that contact is not told.
    scene().Destroy(made);
    Frames(1);
    goal->GetComponent<Heard>()->then = [&](Collider2D* other) { scene().Destroy(other->gameObject()); };
    a->transform.localPosition = {3, 0, 0};
    EXPECT_EQ(Step(), Lines{});
    a->transform.localPosition = {0, 0, 0};
    EXPECT_EQ(Step(), Lines{"goal<-a"});
}

TEST_F(PhysicsTest, AStepAllocatesNothing) {
    if (!kCounts) GTEST_SKIP() << "allocations are counted on the sanitizer build";
    // The home screen's kind of crowd: hit areas on a board, flyers going round a goal.
    Thing("goal", {0, 0, 0}, true);
    std::vector<GameObject*> flyers;
    for (int i = 0; i < 6; ++i) flyers.push_back(Thing("flyer", {float(i), 2, 0}, true));
    for (int i = 0; i < 15; ++i) Thing("monster", {4 + float(i % 5), float(i / 5), 0}, false, false);
    struct Quiet : Component {
        long* heard = nullptr;
        void OnTriggerEnter(Collider2D*) override { ++*heard; }
    };
    long heard = 0;
    for (GameObject* f : flyers) {
        f->GetComponent<Heard>()->SetEnabled(false);
        f->AddComponent<Quiet>()->heard = &heard;
    }
    scene().Find("goal")->GetComponent<Heard>()->SetEnabled(false);
    auto lap = [&](int step) {
        for (size_t i = 0; i < flyers.size(); ++i)
            flyers[i]->transform.localPosition = {float((step + 3 * i) % 20) * 0.3f - 3, 0, 0};
        engine.physics().Step();
    };
    for (int step = 0; step < 40; ++step) lap(step);  // the lists grow to the crowd's size
    const long before = heard;
    counting = true;
    allocations = 0;
    int* volatile counted = new int(1);  // the count hears what it should
    delete counted;
    ASSERT_EQ(allocations, 1);
    allocations = 0;
    for (int step = 0; step < 200; ++step) lap(step);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(heard - before, 50);  // contacts did begin meanwhile
}

}  // namespace
