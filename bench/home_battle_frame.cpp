// The headless cost of one frame of the real home scene at its busiest (bench/full_board.hpp: the
// session as --headless builds it, every panel in it and hidden, 15 places, 6 monsters flying laps
// with their goal contacts, lap payments and coin bursts, the boss being replaced), all through the
// game's own board, flight and battle. Goal: at least 10,000 times real time (1.67 us a frame).
// The engine's busy-scene frame of bench_engine_frame (60 objects, 20 tweens, 10 routines) is
// measured in the same run for information: "home_vs_busy" is how many of those one home frame costs.
// Both are timed in CPU seconds of the process (wall time is shown as information): other builds on
// the machine stretch the wall clock, not the work of a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/busy_scene.hpp"
#include "bench/full_board.hpp"
#include "bench/goal.hpp"
#include "bench/times.hpp"

namespace {

double& BusyFrameSeconds() {
    static double s = 0;
    return s;
}

// The reference: the engine's busy scene, as bench_engine_frame measures it.
void BM_BusyEngineFrame(benchmark::State& state) {
    engine::Engine e(nullptr, nullptr);
    e.RegisterScene(0, "Bench", bench::BuildBusyScene);
    e.LoadScene(0);
    e.Frame(1.0 / 60);
    long frames = 0;
    const bench::Times start = bench::Times::Now();
    for (auto _ : state) {
        e.Frame(1.0 / 60);
        ++frames;
    }
    BusyFrameSeconds() = bench::Times::Now().PerFrameSince(start, frames).cpu;
}
BENCHMARK(BM_BusyEngineFrame)->Unit(benchmark::kMicrosecond);

// One frame of the full board, its save folder in `folder`.
void RunHomeFrames(benchmark::State& state, const std::filesystem::path& folder) {
    const auto save = folder / ("mergelings-bench-battle-" + std::to_string(::getpid()));
    {
        engine::SteppedDeviceClock clock;
        bench::FullBoard board(save, std::make_unique<engine::HeadlessRenderer>(), &clock);
        long frames = 0, replacing = 0;
        const bench::Times start = bench::Times::Now();
        for (auto _ : state) {
            board.Frame();
            replacing += board.replacingBoss();
            ++frames;
        }
        const bench::Times per = bench::Times::Now().PerFrameSince(start, frames);
        const double perFrame = per.cpu;
        state.counters["us_wall"] = per.wall * 1e6;
        state.counters["us_cpu"] = per.cpu * 1e6;
        state.counters["flying"] = board.flying();
        state.counters["places"] = board.places();
        state.counters["replacing_share"] = static_cast<double>(replacing) / frames;
        state.counters["x_realtime"] = (1.0 / 60) / perFrame;
        if (BusyFrameSeconds() > 0) state.counters["home_vs_busy"] = perFrame / BusyFrameSeconds();
    }
    std::filesystem::remove_all(save);
}

// The real thing: the save where the game keeps it, on the disk, each commit waiting for it.
void BM_HomeBattleFrame(benchmark::State& state) {
    RunHomeFrames(state, std::filesystem::temp_directory_path());
}
// Repeated, and the goal taken from the median: the machine is shared.
BENCHMARK(BM_HomeBattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(3);

// A part, for information: the same frames with the save in memory (/dev/shm), so that what the
// disk's commits cost shows as the difference.
void BM_HomeBattleFramePartSaveInMemory(benchmark::State& state) {
    if (!std::filesystem::is_directory("/dev/shm")) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    RunHomeFrames(state, "/dev/shm");
}
BENCHMARK(BM_HomeBattleFramePartSaveInMemory)->Unit(benchmark::kMicrosecond)->MinTime(1);

// The goal's figure: the median of the real thing's repetitions (the runs the library makes to
// find how many frames to time are not among them).
class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.run_name.function_name != "BM_HomeBattleFrame") continue;
            if (const auto it = r.counters.find("x_realtime"); it != r.counters.end())
                timesRealTime.push_back(it->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<double> timesRealTime;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::vector<double> v = reporter.timesRealTime;
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    bench::PrintGoal("home_battle_frame.cpu_times_real_time", v[v.size() / 2], ">=", 10000);
    return 0;
}
