// The balancing simulator's speed: 30 days of game time of the idle player, on the shipped tables,
// in at most 10 s of one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "bench/goal.hpp"
#include "tools/balance/career.hpp"
#include "tools/balance/strategy.hpp"

namespace {

// Seconds of each timed career, gathered here because the library reports an average while main
// needs the single figures for a median.
std::vector<double> cpuSeconds;

// CPU time summed over the process's threads, so waiting for a busy machine does not count; only
// differences between two calls matter.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_IdleCareer30Days(benchmark::State& state) {
    const balance::Strategy idle = *balance::StrategyNamed("idle");
    balance::CareerOptions options = balance::OptionsFor(MERGELINGS_DATA_DIR);
    options.days = 30;
    options.keepActions = false;
    for (auto _ : state) {
        const double start = CpuNow();
        balance::CareerResult career = balance::PlayCareer(idle, options);
        cpuSeconds.push_back(CpuNow() - start);
        benchmark::DoNotOptimize(career);
    }
}
// With the count fixed, the library makes no trial runs to choose one, which would also add
// entries to cpuSeconds.
BENCHMARK(BM_IdleCareer30Days)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter that leaves the benchmark out gives no samples, and the median below would index an
    // empty vector.
    if (cpuSeconds.empty()) return 0;
    std::sort(cpuSeconds.begin(), cpuSeconds.end());
    // Five samples give index 5 / 2 = 2, the third smallest, so two slow runs cannot shift it. A
    // missed goal is only printed; the exit status stays 0.
    bench::PrintGoal("balance_career.idle_30_days_cpu_seconds", cpuSeconds[cpuSeconds.size() / 2], "<=", 10);
    return 0;
}
