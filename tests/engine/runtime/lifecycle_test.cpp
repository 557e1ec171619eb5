/*
 * Checks the order and timing of component hooks by letting components write tagged lines into a
 * shared journal and comparing those lines after a known number of frames. Objects are made in the
 * fixture's scene, changed through activation, destruction, pause or quit, and then stepped;
 * clearing the journal first limits a comparison to what followed. Further tests cover handles
 * that empty on destruction, the signal at the end of a frame, fields that hold a single instance,
 * and transform arithmetic, which uses an engine of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/audio.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/single_instance.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineTest;
using testing_support::Journal;

namespace {

// Writes "tag:hook" for each hook it receives. Without a journal it stays silent, so a hook that
// runs before `j` is set leaves no line and a test would miss it.
struct Recorder : Component {
    Journal* j = nullptr;
    std::string tag;
    void Say(const char* what) {
        if (j) j->Add(tag + ":" + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void OnApplicationPause(bool p) override { Say(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Say("Quit"); }
};

class LifecycleTest : public EngineTest {
  protected:
    // The journal without fixed steps, whose count depends on accumulated time.
    std::vector<std::string> Frameless() const {
        // Frames last 1/60 s and fixed steps 1/50 s, so whether a given frame holds a step depends
        // on the time left over from earlier ones. Tests that compare exact lines after running on
        // for some frames filter the steps out.
        std::vector<std::string> out;
        for (auto& l : journal.lines)
            if (l.find("FixedUpdate") == std::string::npos) out.push_back(l);
        return out;
    }
    Journal& j = journal;
    Recorder* Make(const std::string& tag, GameObject* parent = nullptr) {
        GameObject* o = scene().CreateObject(tag, parent);
        Recorder* r = nullptr;
        // Outside Build, AddComponent on an active object wakes the component before returning,
        // too early for the two fields below. Build holds Awake back until the lambda has ended.
        scene().Build([&] {
            r = o->AddComponent<Recorder>();
            r->j = &j;  // set before Awake, as scene data would be
            r->tag = tag;
        });
        return r;
    }
};

TEST_F(LifecycleTest, RunsHooksInOrderAndStartsOnceBeforeTheFirstUpdate) {
    Make("a");
    Frames(2);  // 2 frames of 1/60 s: no fixed step in the first, one in the second
    // Awake and OnEnable come from Make, before any frame. One frame gives 0.0167 s, short of the
    // 0.02 s step; two give 0.0333 s, enough for one step, which runs after that frame's Update.
    std::vector<std::string> expected = {"a:Awake",  "a:OnEnable", "a:Start",
                                         "a:Update", "a:Update",   "a:FixedUpdate"};
    EXPECT_EQ(j.lines, expected);
}

TEST_F(LifecycleTest, FixedStepRunsFiftyTimesASecond) {
    Make("a");
    Seconds(1.0);
    EXPECT_EQ(j.Count("a:FixedUpdate"), 50u);
    EXPECT_EQ(j.Count("a:Update"), 60u);
}

TEST_F(LifecycleTest, TemplateComponentsWakeAfterTheWholeTreeIsBuilt) {
    // A component reading a sibling in Awake must see it fully set up.
    struct Reader : Component {
        // Stays -1 if Awake never ran, which tells that case apart from 0, a sibling not found.
        int seen = -1;
        void Awake() override { seen = GetComponent<Recorder>() ? 1 : 0; }
    };
    Template t = [&](Scene& s, GameObject* parent) {
        GameObject* o = s.CreateObject("t", parent);
        // Reader is added before the Recorder it looks for, so `seen` becomes 1 only if waking
        // waits until the template has returned.
        o->AddComponent<Reader>();
        o->AddComponent<Recorder>()->j = &j;
        return o;
    };
    GameObject* o = scene().Instantiate(t);
    EXPECT_EQ(o->GetComponent<Reader>()->seen, 1);
    // The tag was left empty, so the Recorder's line is just ":Awake".
    EXPECT_EQ(j.Count(":Awake"), 1u);
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationDoesNotStartAgain) {
    Recorder* parent = Make("p");
    Make("c", parent->gameObject());
    // Lets both components start, so that a second Start after reactivation would show up below.
    Frames(1);
    j.lines.clear();
    parent->gameObject()->SetActive(false);
    Frames(1);
    // The full journal is compared: the parent is disabled before its child, and the frame that
    // follows brings neither an Update nor a fixed step.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    j.lines.clear();
    parent->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(Frameless(), (std::vector<std::string>{"p:OnEnable", "c:OnEnable", "p:Update", "c:Update"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnFirstActivation) {
    GameObject* o = scene().CreateObject("late");
    o->SetActive(false);
    // No Build is needed here: an inactive object does not wake its components when they are
    // added, so the fields can still be set afterwards.
    auto* r = o->AddComponent<Recorder>();
    r->j = &j;
    r->tag = "late";
    Frames(1);
    EXPECT_TRUE(j.lines.empty());
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(Frameless(),
              (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start", "late:Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredButHandlesReadEmptyAtOnce) {
    Recorder* r = Make("d");
    Frames(1);
    GameObject* o = r->gameObject();
    Weak<GameObject> w = o->weak();
    auto wc = WeakOf(r);
    j.lines.clear();
    scene().Destroy(o);
    EXPECT_FALSE(w);
    EXPECT_FALSE(wc);
    EXPECT_TRUE(j.lines.empty());  // goodbye hooks run at the end of the frame
    Frames(1);
    // The exact match also shows that a destroyed object gets no Update in the frame that ends it.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"d:OnDisable", "d:OnDestroy"}));
    EXPECT_EQ(scene().Find("d"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    Recorder* p = Make("p");
    Recorder* c = Make("c", p->gameObject());
    auto wc = WeakOf(c);
    scene().Destroy(p->gameObject());
    Frames(1);
    EXPECT_FALSE(wc);
    EXPECT_EQ(j.Count("c:OnDestroy"), 1u);
    EXPECT_TRUE(scene().objects().empty());
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryActiveComponent) {
    Make("a");
    Recorder* b = Make("b");
    Frames(1);
    j.lines.clear();
    engine.Pause(true);
    engine.Pause(true);  // a repeated report is not delivered twice
    engine.Pause(false);
    engine.Quit();
    // A repeated Quit must not reach the components again; the counts of 1 below depend on it.
    engine.Quit();
    EXPECT_EQ(j.Count("a:Pause"), 1u);
    EXPECT_EQ(j.Count("b:Resume"), 1u);
    EXPECT_EQ(j.Count("a:Quit"), 1u);
    EXPECT_EQ(j.Count("b:Quit"), 1u);
    EXPECT_TRUE(engine.quitRequested());
    (void)b;
}

// The autosave listens here: the frame's destroys are done by then, so it sees the board as it is.
TEST_F(LifecycleTest, TheAfterFrameSignalComesAfterTheFramesDestroys) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Frames(1);
    j.lines.clear();
    // The connection is tied to `a`, not just to the lambda: once `a` is destroyed the signal no
    // longer calls it, as the last comparison shows.
    engine.afterFrame().Connect(a, [&] { j.Add("a:after"); });
    scene().Destroy(b->gameObject());
    Frames(1);
    // `b` was destroyed before the frame began, so it has no Update, and its farewell hooks come
    // before the signal.
    EXPECT_EQ(Frameless(), (std::vector<std::string>{"a:Update", "b:OnDisable", "b:OnDestroy", "a:after"}));
    j.lines.clear();
    scene().Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(Frameless(), (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

// A component that is one per run, as the game's players and controllers are.
struct OnePerRun : Component {
    // Static, so it outlives a test's scene. Whoever holds it has to be destroyed before the test
    // ends, or the next claim would find the field taken.
    static inline OnePerRun* instance = nullptr;
    void Awake() override { ClaimInstance(instance, this); }
    void OnDestroy() override { ReleaseInstance(instance, this); }
};

// A plain holder, as the balancing tables are.
struct PlainOnePerRun {
    static inline PlainOnePerRun* instance = nullptr;
    // Claims during construction and keeps the result, since a refused plain object lives on and
    // can only be told apart by this flag.
    bool claimed = ClaimInstance(instance, this);
    ~PlainOnePerRun() { ReleaseInstance(instance, this); }
};

TEST_F(LifecycleTest, ASecondSingleInstanceRemovesItselfAndTheFirstKeepsTheField) {
    auto* first = scene().CreateObject("first")->AddComponent<OnePerRun>();
    GameObject* second = scene().CreateObject("second");
    second->AddComponent<OnePerRun>();
    EXPECT_EQ(OnePerRun::instance, first);
    EXPECT_TRUE(second->destroyed());  // its whole object goes, at the end of the frame
    // Runs the second one's OnDestroy, whose release must leave the field alone because it holds
    // another instance.
    Frames(1);
    EXPECT_EQ(OnePerRun::instance, first);
    scene().Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(OnePerRun::instance, nullptr);
    auto* next = scene().CreateObject("next")->AddComponent<OnePerRun>();
    EXPECT_EQ(OnePerRun::instance, next);
    // Empties the static field again by way of OnDestroy in the next frame.
    scene().Destroy(next->gameObject());
    Frames(1);

    // A plain object cannot remove itself: a later copy only stays out of the field.
    auto plainFirst = std::make_unique<PlainOnePerRun>();
    {
        // Its destructor runs at the closing brace and must not clear the field that `plainFirst`
        // holds.
        PlainOnePerRun plainSecond;
        EXPECT_FALSE(plainSecond.claimed);
    }
    EXPECT_TRUE(plainFirst->claimed);
    EXPECT_EQ(PlainOnePerRun::instance, plainFirst.get());
    plainFirst.reset();
    EXPECT_EQ(PlainOnePerRun::instance, nullptr);
}

TEST(TransformTest, WorldPositionFollowsParentsScaleAndOffset) {
    Engine e(nullptr, nullptr);
    e.RegisterScene(0, "T", [](Scene&) {});
    e.LoadScene(0);
    GameObject* parent = e.scene()->CreateObject("p");
    GameObject* child = e.scene()->CreateObject("c", parent);
    parent->transform.localPosition = {2, 1, 0};
    parent->transform.localScale = {2, 2, 1};
    child->transform.localPosition = {1, -1, 0};
    // Parent offset plus scaled local place: x = 2 + 2 * 1 = 4, y = 1 + 2 * -1 = -1.
    EXPECT_EQ(child->transform.position(), Vec3(4, -1, 0));
    child->transform.SetPosition({0, 0, 0});
    // The same sum solved backwards: x = (0 - 2) / 2 = -1, y = (0 - 1) / 2 = -0.5.
    EXPECT_EQ(child->transform.localPosition, Vec3(-1, -0.5f, 0));
    // With true the world place is kept, so leaving the parent must not move the child.
    child->SetParent(nullptr, true);
    EXPECT_EQ(child->transform.position(), Vec3(0, 0, 0));
}

}  // namespace
