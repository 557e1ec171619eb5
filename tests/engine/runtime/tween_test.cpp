#include "engine/runtime/tween.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

class TweenTest : public EngineTest {
protected:
    GameObject* o = nullptr;
    int completed = 0;
    long long doneFrame = 0;
    void SetUp() override { o = scene().CreateObject("o"); }
    TweenOptions Done() {
        TweenOptions opt;
        opt.onComplete = [this] {
            ++completed;
            doneFrame = engine.clock().frame;
        };
        return opt;
    }
};

struct TimedCase {
    const char* name;
    double expectedSeconds;
    std::function<void(Tweens&, GameObject*, Scene&, TweenOptions)> start;
    Vec3 endPosition;
    Vec3 endScale;
};

void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class TweenTimingTest : public TweenTest, public ::testing::WithParamInterface<TimedCase> {};

// Each tween lands exactly on its end value within one frame of its time being up.
TEST_P(TweenTimingTest, ReachesItsEndWithinOneFrame) {
    const TimedCase& c = GetParam();
    const long long startFrame = engine.clock().frame;
    c.start(engine.tweens(), o, scene(), Done());
    Seconds(c.expectedSeconds + 0.5);
    ASSERT_EQ(completed, 1) << c.name;
    const double took = (doneFrame - startFrame) / 60.0;
    EXPECT_GE(took, c.expectedSeconds - 1e-6) << c.name;
    EXPECT_LE(took, c.expectedSeconds + 1.0 / 60 + 1e-6) << c.name;
    EXPECT_NEAR(o->transform.position().x, c.endPosition.x, 1e-4) << c.name;
    EXPECT_NEAR(o->transform.position().y, c.endPosition.y, 1e-4) << c.name;
    EXPECT_NEAR(o->transform.localScale.x, c.endScale.x, 1e-4) << c.name;
    EXPECT_NEAR(o->transform.localScale.y, c.endScale.y, 1e-4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenTimingTest,
    ::testing::Values(
        TimedCase{"move at speed", 1.0,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) { t.MoveToAtSpeed(o, {3, 4, 0}, 5, false, d); },
                  {3, 4, 0}, {1, 1, 1}},
        TimedCase{"move in duration", 0.75,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) { t.MoveTo(o, {-2, 1, 0}, 0.75f, d); },
                  {-2, 1, 0}, {1, 1, 1}},
        TimedCase{"scale", 0.3,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) { t.ScaleTo(o, {2, 2, 1}, 0.3f, d); },
                  {0, 0, 0}, {2, 2, 1}},
        TimedCase{"punch returns to the start", 0.2,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) {
                      t.PunchScale(o, {0.1f, -0.2f, 0}, 0.2f, 10, 1, d);
                  },
                  {0, 0, 0}, {1, 1, 1}},
        TimedCase{"shake returns to the start", 0.3,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) {
                      t.ShakePosition(o, 0.3f, 0.2f, 30, 90, false, true, d);
                  },
                  {0, 0, 0}, {1, 1, 1}},
        TimedCase{"jump", 0.4,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) { t.Jump(o, {1, 1, 0}, 1, 1, 0.4f, d); },
                  {1, 1, 0}, {1, 1, 1}},
        TimedCase{"path at speed (from the start node)", 2.0,
                  [](Tweens& t, GameObject* o, Scene& s, TweenOptions d) {
                      s.RegisterPath("Square", ScenePath{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true});
                      t.MoveAlongPath(o, s, "Square", 4, false, d);
                  },
                  {0, 0, 0}, {1, 1, 1}},
        TimedCase{"delay", 0.5,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) { t.Delay(o, 0.5f, d.onComplete); },
                  {0, 0, 0}, {1, 1, 1}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TweenTest, PathMoveOrientsAlongTheHeading) {
    scene().RegisterPath("Up", ScenePath{{{0, 0, 0}, {0, 5, 0}}, false});
    engine.tweens().MoveAlongPath(o, scene(), "Up", 1, true);
    Frames(10);
    EXPECT_NEAR(o->transform.rotation(), 90, 1e-3);
    EXPECT_NEAR(o->transform.position().y, 10.0 / 60, 1e-4);
}

TEST_F(TweenTest, StoppingAllOfAnObjectStopsThemWithoutCallbacks) {
    engine.tweens().MoveTo(o, {5, 0, 0}, 1, Done());
    engine.tweens().ScaleTo(o, {3, 3, 3}, 1, Done());
    Frames(10);
    engine.tweens().KillAll(o);
    const Vec3 at = o->transform.position();
    Seconds(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(o->transform.position(), at);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TweenTest, TweensDieWithTheirObject) {
    engine.tweens().MoveTo(o, {5, 0, 0}, 1, Done());
    scene().Destroy(o);
    EXPECT_EQ(engine.tweens().CountFor(o), 0);
    Seconds(2);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    // Laps chain like this: each completion starts the next move.
    std::function<void()> lap = [&] {
        ++completed;
        if (completed < 3) {
            TweenOptions opt;
            opt.onComplete = lap;
            engine.tweens().MoveToAtSpeed(o, {completed % 2 ? 1.0f : 0.0f, 0, 0}, 6, false, opt);
        }
    };
    TweenOptions opt;
    opt.onComplete = lap;
    engine.tweens().MoveToAtSpeed(o, {1, 0, 0}, 6, false, opt);
    Seconds(1);
    EXPECT_EQ(completed, 3);
}

}  // namespace
