/*
 * Pins down which receivers a signal calls, and in what order, as connections come and go. Apart
 * from the nested-emit and lifetime tests, receivers write into the fixture's journal, and Heard
 * empties it, so an expectation covers only the lines since the last look. Connections end through
 * their owner, a handle, Clear or the signal's own end, first between dispatches and then from
 * inside a running one.
 */
#include "engine/runtime/signal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// A receiver that writes its name into the journal whenever it hears the signal.
struct Ear : Component {
    // Must be set before Hear runs, which follows it unchecked; MakeEar does so.
    testing_support::Journal* journal = nullptr;
    std::string label;
    virtual void Hear() { journal->Add(label); }
};

struct LoudEar : Ear {
    void Hear() override { journal->Add(label + "!"); }
};

class SignalTest : public testing_support::EngineTest {
  protected:
    template <class T = Ear>
    T* MakeEar(const std::string& label) {
        auto* ear = scene().CreateObject(label)->AddComponent<T>();
        ear->journal = &journal;
        ear->label = label;
        return ear;
    }
    std::vector<std::string> Heard() { return std::exchange(journal.lines, {}); }

    // A member of the derived class, so it is destroyed before the base fixture and the engine
    // there; the opposite order needs the local engine of SignalLifetimeTest.
    Signal<> signal;
};

TEST_F(SignalTest, AConnectionEndsWithItsOwnerAtOnceAndAnOwnerlessOneWithTheSignal) {
    Ear* a = MakeEar("a");
    Ear* b = MakeEar<LoudEar>("b");
    signal.Connect(a, &Ear::Hear);
    signal.Connect(b, &Ear::Hear);  // stays virtual
    signal.Connect(nullptr, [this] { journal.Add("nobody"); });
    EXPECT_EQ(signal.size(), 3u);
    signal.Emit();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a", "b!", "nobody"}));

    // Destroying is deferred to the frame's end, but the owner hears nothing from the call on.
    scene().Destroy(a->gameObject());
    // The size counts live connections only: it falls from 3 to 2 before a frame has passed.
    EXPECT_EQ(signal.size(), 2u);
    signal.Emit();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"b!", "nobody"}));
    Frames(1);
    signal.Emit();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"b!", "nobody"}));
}

TEST_F(SignalTest, HandlesEndTheirConnectionAndOutliveTheSignalSafely) {
    Ear* a = MakeEar("a");
    Connection plain = signal.Connect(a, &Ear::Hear);
    Connection copy = plain;
    {
        ScopedConnection scoped = signal.Connect([this] { journal.Add("scoped"); });
        EXPECT_TRUE(scoped.connected());
        // The move hands the connection over, leaving scoped nothing to end; moved ends it as the
        // block closes, so the next Emit reaches only a.
        ScopedConnection moved = std::move(scoped);
        EXPECT_FALSE(scoped.connected());
        signal.Emit();
        EXPECT_EQ(Heard(), (std::vector<std::string>{"a", "scoped"}));
    }
    signal.Emit();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a"}));
    // Both handles name one connection, so ending it through the copy shows in plain too.
    copy.Disconnect();
    EXPECT_FALSE(plain.connected());
    signal.Emit();
    EXPECT_TRUE(Heard().empty());
    plain.Disconnect();  // a second end does nothing
    // A null owner of type Ear* makes no connection, unlike a literal nullptr, which asks for an
    // ownerless one.
    EXPECT_FALSE(signal.Connect(static_cast<Ear*>(nullptr), &Ear::Hear).connected());
    signal.Emit();
    EXPECT_TRUE(Heard().empty());

    // Handles whose signal has gone read disconnected and end nothing.
    auto gone = std::make_unique<Signal<int>>();
    Connection late = gone->Connect(a, [](int) {});
    ScopedConnection lateScoped = gone->Connect([](int) {});
    gone.reset();
    EXPECT_FALSE(late.connected());
    late.Disconnect();
    lateScoped.Disconnect();
}

TEST_F(SignalTest, ChangesDuringADispatchJoinAfterItAndEndedReceiversAreSkipped) {
    Ear* a = MakeEar("a");
    Ear* doomed = MakeEar("doomed");
    ScopedConnection dropped;
    ScopedConnection joined;
    bool once = true;
    signal.Connect(a, [&] {
        journal.Add("first");
        if (!once) return;
        once = false;
        dropped.Disconnect();                   // a later receiver, ended by an earlier one
        scene().Destroy(doomed->gameObject());  // an owner destroyed mid-dispatch
        joined = signal.Connect([this] { journal.Add("joined"); });
        // Four have been connected by now; dropped and doomed no longer count, while the joiner
        // does, although this dispatch will not call it.
        EXPECT_EQ(signal.size(), 2u);  // the first one and the joining one
    });
    dropped = signal.Connect([this] { journal.Add("dropped"); });
    signal.Connect(doomed, &Ear::Hear);
    signal.Emit();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"first"}));
    signal.Emit();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"first", "joined"}));
}

TEST_F(SignalTest, ANestedEmitReachesEveryoneAndJoinersWaitForTheOutermostDispatch) {
    Signal<int> s;
    std::vector<std::string> heard;
    ScopedConnection late;
    ScopedConnection outer = s.Connect([&](int depth) {
        heard.push_back("outer" + std::to_string(depth));
        if (depth == 0) {
            // Emit(0) calls outer0, which adds late and emits 1. That nested pass calls outer1 and
            // inner1 but not late, as the outer pass is still running, and inner0 then ends it. By
            // Emit(2) late has joined, last in line.
            late = s.Connect([&](int d) { heard.push_back("late" + std::to_string(d)); });
            s.Emit(1);
        }
    });
    ScopedConnection inner = s.Connect([&](int depth) { heard.push_back("inner" + std::to_string(depth)); });
    s.Emit(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer0", "outer1", "inner1", "inner0"}));
    heard.clear();
    s.Emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer2", "inner2", "late2"}));
}

TEST_F(SignalTest, ClearEndsEveryConnectionEvenDuringADispatch) {
    ScopedConnection joined;
    signal.Connect(nullptr, [&] {
        journal.Add("clearer");
        // Connected before Clear, so it is still waiting to join when Clear ends it, and it must
        // not turn up after the dispatch.
        joined = signal.Connect([this] { journal.Add("joined"); });
        signal.Clear();
    });
    signal.Connect(nullptr, [this] { journal.Add("after"); });
    signal.Emit();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"clearer"}));
    EXPECT_TRUE(signal.empty());
    EXPECT_FALSE(joined.connected());
    signal.Emit();
    EXPECT_TRUE(Heard().empty());
}

TEST_F(SignalTest, AReceiverMayDestroyTheSignalItListensTo) {
    auto owned = std::make_unique<Signal<>>();
    owned->Connect(nullptr, [&] {
        journal.Add("destroyer");
        // The signal goes while its own Emit is still on the stack; the lambda uses nothing
        // captured after this.
        owned.reset();
    });
    owned->Connect(nullptr, [this] { journal.Add("after"); });
    owned->Emit();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"destroyer"}));
}

// Destroyed inside a dispatch that it raised from within another: both end there, and neither
// reads the list after it is gone.
TEST_F(SignalTest, ASignalDestroyedInANestedDispatchEndsEveryDispatchOfIt) {
    auto owned = std::make_unique<Signal<int>>();
    owned->Connect(nullptr, [&](int depth) {
        journal.Add("first " + std::to_string(depth));
        // Depth 0 emits again and depth 1 destroys, so two Emit calls are on the stack when the
        // signal goes, and neither reaches the second receiver.
        if (depth == 0)
            owned->Emit(1);
        else
            owned.reset();
    });
    owned->Connect(nullptr, [this](int) { journal.Add("second"); });
    owned->Emit(0);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"first 0", "first 1"}));
    EXPECT_EQ(owned, nullptr);
}

// A signal that outlives the whole engine (the balance signal is one) never reaches the
// components that engine held.
TEST(SignalLifetimeTest, ReceiversOfAnEngineThatIsGoneAreNotCalled) {
    Signal<> longLived;
    int calls = 0;
    {
        Engine e(nullptr, nullptr);
        e.RegisterScene(0, "S", [](Scene&) {});
        e.LoadScene(0);
        auto* c = e.scene()->CreateObject("c")->AddComponent<Ear>();
        // Here c serves only as the owner: the lambda never touches it, so its unset journal
        // doesn't matter and calls alone shows whether the connection outlived the engine.
        longLived.Connect(c, [&calls] { ++calls; });
        longLived.Emit();
    }
    longLived.Emit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(longLived.empty());
}

}  // namespace
