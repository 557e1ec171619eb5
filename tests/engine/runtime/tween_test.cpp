#include "engine/runtime/tween.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

void PrintTo(const TimedCase& c, std::ostream* os) {
    *os << c.name;
}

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
        TimedCase{"move at speed",
                  1.0,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) {
                      t.MoveToAtSpeed(o, {3, 4, 0}, 5, false, d);
                  },
                  {3, 4, 0},
                  {1, 1, 1}},
        TimedCase{"move in duration",
                  0.75,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) {
                      t.MoveTo(o, {-2, 1, 0}, 0.75f, d);
                  },
                  {-2, 1, 0},
                  {1, 1, 1}},
        TimedCase{"scale",
                  0.3,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) {
                      t.ScaleTo(o, {2, 2, 1}, 0.3f, d);
                  },
                  {0, 0, 0},
                  {2, 2, 1}},
        TimedCase{"punch returns to the start",
                  0.2,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) {
                      t.PunchScale(o, {0.1f, -0.2f, 0}, 0.2f, 10, 1, d);
                  },
                  {0, 0, 0},
                  {1, 1, 1}},
        TimedCase{"shake returns to the start",
                  0.3,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) {
                      t.ShakePosition(o, 0.3f, 0.2f, 30, 90, false, true, d);
                  },
                  {0, 0, 0},
                  {1, 1, 1}},
        TimedCase{"jump",
                  0.4,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) {
                      t.Jump(o, {1, 1, 0}, 1, 1, 0.4f, d);
                  },
                  {1, 1, 0},
                  {1, 1, 1}},
        TimedCase{"path at speed (from the start node)",
                  2.0,
                  [](Tweens& t, GameObject* o, Scene& s, TweenOptions d) {
                      s.RegisterPath("Square", ScenePath{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true});
                      t.MoveAlongPath(o, s, "Square", 4, false, d);
                  },
                  {0, 0, 0},
                  {1, 1, 1}},
        TimedCase{"delay",
                  0.5,
                  [](Tweens& t, GameObject* o, Scene&, TweenOptions d) { t.Delay(o, 0.5f, d.onComplete); },
                  {0, 0, 0},
                  {1, 1, 1}}),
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

// Killed with its completion, a tween's completion may start others (the next lap does), both
// outside a frame and from another tween's completion within one.
TEST_F(TweenTest, AKillThatCompletesMayStartTweensFromTheCompletion) {
    GameObject* other = scene().CreateObject("other");
    TweenOptions opt;
    opt.onComplete = [&] {
        ++completed;
        for (int i = 0; i < 40; ++i) engine.tweens().ScaleTo(other, {2, 2, 1}, 0.25f);
    };
    const TaskHandle move = engine.tweens().MoveTo(o, {4, 0, 0}, 1, opt);
    for (int i = 0; i < 5; ++i) engine.tweens().Delay(other, 10, [] {});  // behind it in the list
    engine.tweens().Kill(move, true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o->transform.position(), Vec3(4, 0, 0));
    EXPECT_FALSE(engine.tweens().IsRunning(move));
    EXPECT_EQ(engine.tweens().CountFor(other), 45);
    Seconds(0.5);
    EXPECT_EQ(other->transform.localScale, Vec3(2, 2, 1));

    const TaskHandle again = engine.tweens().MoveTo(o, {0, 0, 0}, 1, opt);
    engine.tweens().Delay(other, 0.1f, [&] { engine.tweens().Kill(again, true); });
    Seconds(0.2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(o->transform.position(), Vec3(0, 0, 0));
    EXPECT_EQ(engine.tweens().CountFor(other), 45);  // the 40 new ones and the 5 long delays
}

// How far along (eased, 1 at the end) a tween of `duration` seconds is after this many frames of
// 1/60 s, the time counted as the frames count it.
float Progress(int frames, double duration, Ease ease) {
    double elapsed = 0;
    for (int k = 0; k < frames; ++k) elapsed += static_cast<float>(1.0 / 60);
    if (elapsed + 1e-6 >= duration) return 1;
    return ApplyEase(ease, static_cast<float>(elapsed / duration));
}

// Each hop a parabola over its share of the way, as the plain remainder puts it, however far an
// eased jump overshoots.
TEST_F(TweenTest, AJumpHopsAlongTheParabolaOfEachHop) {
    const Vec3 to{3, -1, 0};
    TweenOptions opt;
    opt.ease = Ease::OutBack;
    engine.tweens().Jump(o, to, 0.8f, 3, 1.2f, opt);
    for (int k = 1; k <= 75; ++k) {
        Frames(1);
        const float e = Progress(k, 1.2f, Ease::OutBack);
        Vec3 p = Vec3::Lerp({}, to, e);
        const float hop = std::fmod(e * 3, 1.0f);
        if (e < 1) p.y += 0.8f * 4 * hop * (1 - hop);
        ASSERT_EQ(o->transform.position(), p) << "frame " << k;
    }
}

// ---- path moves ----------------------------------------------------------------------------

// Where a path move must stand, the plain way: the path measured and searched from its start at
// every step, the time counted as the frames count it.
struct PlainPath {
    std::vector<Vec3> pts;
    std::vector<float> cum;
    explicit PlainPath(std::vector<Vec3> p) : pts(std::move(p)), cum(pts.size(), 0) {
        for (size_t i = 1; i < pts.size(); ++i) cum[i] = cum[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
    }
    float length() const { return cum.back(); }
    size_t Segment(float d) const {
        const size_t i = std::upper_bound(cum.begin(), cum.end(), d) - cum.begin();
        return std::clamp<size_t>(i, 1, pts.size() - 1);
    }
    float Clamped(float d) const { return std::clamp(d, 0.0f, length()); }
    Vec3 At(float d) const {
        d = Clamped(d);
        const size_t i = Segment(d);
        const float seg = cum[i] - cum[i - 1];
        return Vec3::Lerp(pts[i - 1], pts[i], seg > 0 ? (d - cum[i - 1]) / seg : 1);
    }
    float HeadingAt(float d) const {
        const size_t i = Segment(Clamped(d));
        const Vec3 a = pts[i - 1], b = pts[i];
        return std::atan2(b.y - a.y, b.x - a.x) * 180.0f / std::numbers::pi_v<float>;
    }
    double Duration(float speed) const { return speed > 0 ? length() / speed : 0.0; }
    // How far along after this many frames of 1/60 s.
    float Distance(int frames, float speed, Ease ease) const {
        return Progress(frames, Duration(speed), ease) * length();
    }
    // The path from `from` through `nodes`.
    static PlainPath From(Vec3 from, const std::vector<Vec3>& nodes) {
        std::vector<Vec3> p{from};
        p.insert(p.end(), nodes.begin(), nodes.end());
        return PlainPath(std::move(p));
    }
};

// Segments of very different lengths, one of them of none.
std::vector<Vec3> Zigzag() {
    std::vector<Vec3> nodes;
    for (int i = 0; i < 30; ++i)
        nodes.push_back({i * 0.37f + (i % 3 ? 0.05f * i : 0), (i % 2 ? 1 : -1) * (0.1f + (i % 5) * 0.3f), 0});
    nodes.insert(nodes.begin() + 12, nodes[12]);
    return nodes;
}

class PathMoveTest : public TweenTest {
  protected:
    // Runs the move that began on the next frame to its end, checking every frame against the
    // plain way.
    void FollowsPlainly(const PlainPath& plain, float speed, Ease ease, bool orient) {
        const int frames = static_cast<int>(plain.Duration(speed) * 60) + 3;
        for (int k = 1; k <= frames; ++k) {
            Frames(1);
            const float d = plain.Distance(k, speed, ease);
            ASSERT_EQ(o->transform.position(), plain.At(d)) << "frame " << k;
            if (orient) {
                ASSERT_EQ(o->transform.rotation(), plain.HeadingAt(d)) << "frame " << k;
            }
        }
    }
};

struct PathCase {
    const char* name;
    float speed;
    Ease ease;
    bool orient;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathCaseTest : public PathMoveTest, public ::testing::WithParamInterface<PathCase> {};

// The move keeps the segment it found last rather than searching the path each frame: it must
// stand where the search would put it, whether it crawls, skips many segments a frame, speeds up
// and slows down, or overshoots its end.
TEST_P(PathCaseTest, StandsWhereASearchFromTheStartPutsIt) {
    const PathCase& c = GetParam();
    scene().RegisterPath("Zigzag", ScenePath{Zigzag(), false});
    o->transform.localPosition = {-1, 0.5f, 0};
    TweenOptions opt = Done();
    opt.ease = c.ease;
    engine.tweens().MoveAlongPath(o, scene(), "Zigzag", c.speed, c.orient, opt);
    FollowsPlainly(PlainPath::From({-1, 0.5f, 0}, Zigzag()), c.speed, c.ease, c.orient);
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(Moves, PathCaseTest,
                         ::testing::Values(PathCase{"Crawling", 0.5f, Ease::Linear, false},
                                           PathCase{"ManySegmentsAFrame", 150, Ease::Linear, false},
                                           PathCase{"EasedInAndOut", 3, Ease::InOutQuad, true},
                                           PathCase{"OvershootingItsEnd", 4, Ease::OutBack, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A flyer's laps: each started from the last one's completion runs the whole road again from
// where the last one left it.
TEST_F(PathMoveTest, EachLapStartedByTheLastRunsTheWholeRoadAgain) {
    std::vector<Vec3> road;
    for (int i = 0; i < 64; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * i / 64;
        road.push_back({3 * std::cos(a), 2 * std::sin(a), 0});
    }
    scene().RegisterPath("Loop", ScenePath{road, true});
    o->transform.localPosition = road.front();
    std::vector<Vec3> lapNodes = road;
    lapNodes.push_back(road.front());
    const float speed = 9;
    std::vector<long long> lapBegins;  // the frame in which each lap first moves
    std::function<void()> lap = [&] {
        lapBegins.push_back(engine.clock().frame + 1);
        if (lapBegins.size() > 3) return;
        TweenOptions opt;
        opt.onComplete = lap;
        engine.tweens().MoveAlongPath(o, scene(), "Loop", speed, false, opt);
    };
    lap();
    std::optional<PlainPath> plain;
    long long begunAt = 0;
    int laps = 0;
    for (int guard = 0; guard < 1000 && lapBegins.size() <= 3; ++guard) {
        const Vec3 before = o->transform.position();
        const long long next = lapBegins.back();
        Frames(1);
        const long long frame = engine.clock().frame;
        if (frame == next) {
            plain.emplace(PlainPath::From(before, lapNodes));
            begunAt = frame;
            ++laps;
        }
        const int ticks = static_cast<int>(frame - begunAt) + 1;
        ASSERT_EQ(o->transform.position(), plain->At(plain->Distance(ticks, speed, Ease::Linear)))
            << "lap " << laps << ", frame " << frame;
    }
    EXPECT_EQ(laps, 3);
}

// Stopped well along one path and started again after the path of that name was laid anew, a
// move follows the new path, from wherever the object stands.
TEST_F(PathMoveTest, AMoveStartedAgainAfterItsPathChangedFollowsTheNewOne) {
    scene().RegisterPath("Road", ScenePath{Zigzag(), false});
    engine.tweens().MoveAlongPath(o, scene(), "Road", 6);
    Frames(100);
    engine.tweens().KillAll(o);
    const std::vector<Vec3> anew = {{6, 3, 0}, {5, 3, 0}, {5, 2, 0}, {1, 2, 0}, {1, -2, 0}};
    scene().RegisterPath("Road", ScenePath{anew, false});
    const Vec3 at = o->transform.position();
    engine.tweens().MoveAlongPath(o, scene(), "Road", 6);
    FollowsPlainly(PlainPath::From(at, anew), 6, Ease::Linear, false);
}

}  // namespace
