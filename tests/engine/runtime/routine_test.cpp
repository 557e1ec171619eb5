/*
 * Checks how coroutine routines started by a component wait, nest and end. A routine runs at once
 * up to its first wait and is then resumed by later frames, leaving stamps or step counts on its
 * component for the test to read. It lives no longer than its component stays active and
 * undestroyed.
 */
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct Runner : Component {
    std::vector<double> stamps;
    int steps = 0;
    bool flag = false;

    Routine Waits(double s) {
        co_await WaitSeconds(s);
        stamps.push_back(engine().time());
    }
    Routine Counts() {
        while (true) {
            ++steps;
            co_await WaitFrame();
        }
    }
    Routine UntilFlag() {
        co_await WaitUntil{[this] { return flag; }};
        stamps.push_back(engine().time());
    }
    // Outer awaits this one, so the stamps 0, 1, 2 appear in order only if Outer stays suspended
    // until Inner has finished, its own wait included.
    Routine Inner() {
        co_await WaitSeconds(0.1);
        stamps.push_back(1);
    }
    Routine Outer() {
        stamps.push_back(0);
        co_await Inner();
        stamps.push_back(2);
    }
    Routine DestroysSelf() {
        co_await WaitFrame();
        scene()->Destroy(gameObject());
        ++steps;  // still runs to its next wait; then it is gone
        co_await WaitFrame();
        ++steps;
    }
};

class RoutineTest : public EngineTest {
  protected:
    Runner* r = nullptr;
    void SetUp() override {
        r = scene().CreateObject("r")->AddComponent<Runner>();
        Frames(1);
    }
};

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
    const double t0 = engine.time();
    r->StartRoutine(r->Waits(0.5));
    Seconds(1);
    ASSERT_EQ(r->stamps.size(), 1u);
    // The wait may overshoot by up to one frame, 1/60 s, but may not end early; 1e-9 absorbs
    // rounding in the summed time.
    EXPECT_NEAR(r->stamps[0] - t0, 0.5, 1.0 / 60 + 1e-9);
    EXPECT_GE(r->stamps[0] - t0, 0.5 - 1e-9);
}

TEST_F(RoutineTest, WaitFrameResumesEveryFrameFromTheNextOne) {
    r->StartRoutine(r->Counts());
    EXPECT_EQ(r->steps, 1);  // ran at once up to its first wait
    Frames(5);
    EXPECT_EQ(r->steps, 6);
}

TEST_F(RoutineTest, WaitUntilTestsEachFrame) {
    r->StartRoutine(r->UntilFlag());
    Frames(3);
    EXPECT_TRUE(r->stamps.empty());
    // Set between frames, so the next frame's test of the condition is the first to see it.
    r->flag = true;
    Frames(1);
    EXPECT_EQ(r->stamps.size(), 1u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
    r->StartRoutine(r->Outer());
    EXPECT_EQ(r->stamps, (std::vector<double>{0}));
    Seconds(0.2);
    EXPECT_EQ(r->stamps, (std::vector<double>{0, 1, 2}));
}

TEST_F(RoutineTest, DroppedWhenTheComponentIsDestroyedOrDeactivated) {
    TaskHandle a = r->StartRoutine(r->Counts());
    Frames(2);
    r->gameObject()->SetActive(false);
    // Dropped at the moment of deactivation, with no frame in between. Reactivating does not bring
    // it back, hence the new routine below.
    EXPECT_FALSE(engine.routines().IsRunning(a));
    const int before = r->steps;
    Frames(3);
    EXPECT_EQ(r->steps, before);

    r->gameObject()->SetActive(true);
    TaskHandle b = r->StartRoutine(r->Counts());
    scene().Destroy(r->gameObject());
    // The routine goes as soon as Destroy is called, although the object itself stays until the
    // end of the frame.
    EXPECT_FALSE(engine.routines().IsRunning(b));
    Frames(2);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnComponent) {
    r->StartRoutine(r->DestroysSelf());
    // The first frame resumes the routine, which destroys its own object; the remaining frames
    // would reveal one that was resumed again or left in the list.
    Frames(4);
    EXPECT_EQ(engine.routines().count(), 0u);
    EXPECT_EQ(scene().Find("r"), nullptr);
}

TEST_F(RoutineTest, StopEndsOnlyThatRoutine) {
    TaskHandle a = r->StartRoutine(r->Counts());
    TaskHandle b = r->StartRoutine(r->Waits(0.1));
    r->StopRoutine(a);
    Seconds(0.2);
    EXPECT_FALSE(engine.routines().IsRunning(a));
    EXPECT_EQ(r->stamps.size(), 1u);
    EXPECT_FALSE(engine.routines().IsRunning(b));  // finished by itself
}

TEST_F(RoutineTest, InactiveComponentsStartNoRoutine) {
    r->gameObject()->SetActive(false);
    // The handle tests false and the body has not run even to its first wait, so calling Counts()
    // alone executes nothing.
    EXPECT_FALSE(r->StartRoutine(r->Counts()));
    EXPECT_EQ(r->steps, 0);
}

}  // namespace
