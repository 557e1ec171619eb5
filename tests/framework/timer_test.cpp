/*
 * Checks when a callback handed to Timer::Schedule runs: once, after its delay in game time, on a
 * later frame even for a delay of zero, and not at all when its component is deactivated or
 * destroyed first.
 */
#include "framework/timer.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/scene.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

class TimerTest : public testing_support::EngineTest {
  protected:
    engine::Component* host = nullptr;
    void SetUp() override {
        struct Host : engine::Component {};
        host = scene().CreateObject("host")->AddComponent<Host>();
        Frames(1);
    }
};

TEST_F(TimerTest, RunsOnceAfterTheDelayOfGameTime) {
    int runs = 0;
    double at = 0;
    const double t0 = engine.time();
    Timer::Schedule(host, 0.5f, [&] {
        ++runs;
        at = engine.time();
    });
    EXPECT_EQ(Timer::behaviour, host);
    Seconds(0.4);
    EXPECT_EQ(runs, 0);
    Seconds(1);
    EXPECT_EQ(runs, 1);
    // Callbacks run on frame steps, so this one may land up to a 60th of a second past the delay.
    EXPECT_NEAR(at - t0, 0.5, 1.0 / 60 + 1e-9);
}

TEST_F(TimerTest, NeverRunsWhenItsComponentGoesFirst) {
    int runs = 0;
    // One counter serves both endings, so a callback surviving either would spoil the final 0.
    Timer::Schedule(host, 0.5f, [&] { ++runs; });
    host->gameObject()->SetActive(false);
    Seconds(1);
    host->gameObject()->SetActive(true);
    Timer::Schedule(host, 0.5f, [&] { ++runs; });
    scene().Destroy(host->gameObject());
    Seconds(1);
    EXPECT_EQ(runs, 0);
}

TEST_F(TimerTest, AZeroDelayRunsOnTheNextFrame) {
    int runs = 0;
    Timer::Schedule(host, 0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
}

}  // namespace
