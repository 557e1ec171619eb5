// One headless frame of a busy scene: 60 objects, 20 running tweens and 10 waiting routines.
// Target: at most 1.6 us a frame, so an hour of play at 60 frames a second simulates in 0.4 s.
#include <benchmark/benchmark.h>

#include "engine/runtime/engine.hpp"

namespace {

struct Idle : engine::Component {
    void Update() override { benchmark::DoNotOptimize(this); }
};

struct Waiter : engine::Component {
    engine::Routine Loop() {
        while (true) co_await engine::WaitSeconds(1000);
    }
    void Start() override { StartRoutine(Loop()); }
};

struct Lapper : engine::Component {
    void Start() override { Lap(); }
    void Lap() {
        engine::TweenOptions opt;
        opt.onComplete = [this] { Lap(); };
        engine().tweens().MoveAlongPath(gameObject(), *scene(), "Road", 3.0f, false, opt);
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Engine e(nullptr, nullptr);
    e.RegisterScene(0, "Bench", [](engine::Scene& s) {
        s.RegisterPath("Road", engine::ScenePath{{{-6, -2, 0}, {-1, -2, 0}, {-1, 2, 0}, {-6, 2, 0}}, true});
        for (int i = 0; i < 60; ++i) {
            engine::GameObject* o = s.CreateObject("o" + std::to_string(i));
            o->transform.localPosition = {float(i % 10), float(i / 10), 0};
            o->AddComponent<engine::SpriteRenderer>();
            o->AddComponent<Idle>();
            if (i < 20) o->AddComponent<Lapper>();
            if (i >= 20 && i < 30) o->AddComponent<Waiter>();
        }
    });
    e.LoadScene(0);
    e.Frame(1.0 / 60);
    for (auto _ : state) e.Frame(1.0 / 60);
    state.counters["tweens"] = static_cast<double>(e.tweens().count());
    state.counters["routines"] = static_cast<double>(e.routines().count());
    state.counters["x_realtime"] =
        benchmark::Counter(1.0 / 60, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace

BENCHMARK_MAIN();
