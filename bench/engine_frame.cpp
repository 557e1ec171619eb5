// One headless frame of a busy scene: 60 objects, 20 running tweens and 10 waiting routines.
// Target: at most 1.6 us a frame, so an hour of play at 60 frames a second simulates in 0.4 s.
#include <benchmark/benchmark.h>

#include "bench/busy_scene.hpp"
#include "engine/runtime/engine.hpp"

namespace {

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Engine e(nullptr, nullptr);
    e.RegisterScene(0, "Bench", bench::BuildBusyScene);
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
