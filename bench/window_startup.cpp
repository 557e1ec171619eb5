// Time from process start to the first presented frame of the game, started as a player starts it
// (tables loaded, the save opened, the machine's own audio output, the first scene drawn), against a
// bare SDL2 program that opens the same audio output and the same window and presents one frame,
// both started and timed the same way, their runs taking turns. Goal: at most 1.5 times the bare
// program.
//
// Needs a display; a virtual one of its own: scripts/with-display build/release/bench/bench_window_startup
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/goal.hpp"

extern char** environ;

namespace {

std::filesystem::path Here() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}
// The game as a player starts it, reporting its first frame (bench/first_frame/), and the bare
// program, both beside us.
std::filesystem::path Game() {
    return Here() / "mergelings-first-frame";
}
std::filesystem::path Bare() {
    return Here() / "bare_sdl_first_frame";
}

long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts `args`, reads the "first-frame-ns N" line it prints, waits for it to end, and returns the
// nanoseconds from just before the start to that frame; -1 when it said nothing of the kind.
double TimeToFirstFrame(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const long long started = SteadyNs();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    const auto at = text.find("first-frame-ns ");
    if (at == std::string::npos) return -1;
    return double(std::stoll(text.substr(at + 15)) - started);
}

// Runs `args` once an iteration; returns the mean time to its first frame in milliseconds.
double MeasureFirstFrames(benchmark::State& state, const std::vector<std::string>& args) {
    double total = 0;
    for (auto _ : state) {
        const double ns = TimeToFirstFrame(args);
        if (ns < 0) {
            state.SkipWithError(("no first frame from " + args[0] + " (is there a display?)").c_str());
            return 0;
        }
        state.SetIterationTime(ns * 1e-9);
        total += ns;
    }
    const double ms = total / 1e6 / double(state.iterations());
    state.counters["first_frame_ms"] = ms;
    return ms;
}

double gameMs = 0;

void BM_GameFirstFrame(benchmark::State& state) {
    const std::string save = (std::filesystem::temp_directory_path() / "mergelings-startup-bench").string();
    gameMs = MeasureFirstFrames(state, {Game().string(), "--save-dir", save});
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_GameFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

double bareMs = 0;

void BM_BareSdlFirstFrame(benchmark::State& state) {
    bareMs = MeasureFirstFrames(state, {Bare().string()});
    if (bareMs > 0) state.counters["game_vs_bare"] = gameMs / bareMs;  // goal <= 1.5
}
BENCHMARK(BM_BareSdlFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    // Rounds of the two take turns, so that the machine's ups and downs fall on both.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char repeat[] = "--benchmark_repetitions=3";
    args.insert(args.begin() + 1, {interleave, repeat});
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Each run's own time to its first frame; the goal compares the medians of the two.
    class Ratios : public benchmark::ConsoleReporter {
      public:
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                if (r.run_type != Run::RT_Iteration) continue;
                const std::string& name = r.run_name.function_name;
                const auto it = r.counters.find("first_frame_ms");
                if (it == r.counters.end()) continue;
                (name == "BM_GameFirstFrame" ? game_ : bare_).push_back(it->second.value);
            }
            ConsoleReporter::ReportRuns(runs);
        }
        double Ratio() const {
            auto median = [](std::vector<double> v) {
                std::sort(v.begin(), v.end());
                return v.empty() ? 0 : v[v.size() / 2];
            };
            const double b = median(bare_);
            return b > 0 ? median(game_) / b : 0;
        }

      private:
        std::vector<double> game_, bare_;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ratio = reporter.Ratio();
    if (ratio > 0) bench::PrintGoal("window_startup.game_over_bare", ratio, "<=", 1.5);
    return 0;
}
