// Our big numbers against GMP doing the same work on the same values: adding a part to a balance,
// comparing a balance with a price, scaling a balance by a float factor and writing the display text
// (for GMP, its decimal conversion alone). Prints the ratios of CPU time GMP / ours after the table,
// from the fastest of several interleaved repetitions: the machine is shared, and other work
// stretches the wall clock of both sides by different amounts.
//
// The add's reference is a plain GMP addition of the same magnitudes (AddMpz_gmp): the part already a
// GMP integer, made outside the timing. AddMultiply_gmp, kept for information, takes the part the way
// it reaches us, as (value, thousand), and adds value x 1000^thousand with one multiply-add on a table
// of powers.
//
// Each goal is also printed as a line "goal NAME VALUE OP TARGET met|MISSED" for bench/run-all.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"

namespace {

constexpr size_t kCases = 256;  // cycled through, so that neither side runs on one value

struct Workload {
    std::vector<BigWholeNumber> balances;
    std::vector<BigPartNumber> parts;
    std::vector<float> factors;
};

// Balances of 10 to 14 groups (the late game), and parts like prices and earnings: up to six digits,
// a thousand a few groups below the balance's top, or close to the top for the comparisons.
const Workload& TheWorkload() {
    static const Workload w = [] {
        Workload w;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> group(0, 999);
        const float factors[] = {1.1f, 1.2f, 1.5f, 2.0f, 3.0f, 6.0f, 0.5f, 8640.0f};
        for (size_t i = 0; i < kCases; ++i) {
            BigWholeNumber::Groups g{};
            const int len = 10 + static_cast<int>(i % 5);
            for (int k = 0; k < len; ++k) g[k] = group(rng);
            g[len - 1] = 1 + group(rng) % 999;
            w.balances.emplace_back(g);
            const int value = 1000 + static_cast<int>(rng() % 999000);
            const int below = static_cast<int>(i % 4);
            w.parts.emplace_back(value, len - 2 - below);
            w.factors.push_back(factors[i % 8]);
        }
        return w;
    }();
    return w;
}

class GmpWorkload {
  public:
    GmpWorkload() {
        const Workload& w = TheWorkload();
        for (size_t i = 0; i < kCases; ++i) {
            mpz_init(balances[i]);
            mpz_init(parts[i]);
            for (int k = BigWholeNumber::maxValueLength - 1; k >= 0; --k) {
                mpz_mul_ui(balances[i], balances[i], 1000);
                mpz_add_ui(balances[i], balances[i], static_cast<unsigned long>(w.balances[i].values[k]));
            }
            mpz_ui_pow_ui(parts[i], 1000, static_cast<unsigned long>(w.parts[i].thousand));
            mpz_mul_ui(parts[i], parts[i], static_cast<unsigned long>(w.parts[i].value));
            values[i] = static_cast<unsigned long>(w.parts[i].value);
            thousands[i] = w.parts[i].thousand;
            // The float factor as a fixed-point fraction: multiply, then shift the fraction off.
            numerators[i] =
                static_cast<unsigned long>(std::llround(static_cast<double>(w.factors[i]) * (1 << 24)));
        }
        mpz_init(scratch);
        for (size_t k = 0; k < powers.size(); ++k) {
            mpz_init(powers[k]);
            mpz_ui_pow_ui(powers[k], 1000, k);
        }
    }
    ~GmpWorkload() {
        for (size_t i = 0; i < kCases; ++i) {
            mpz_clear(balances[i]);
            mpz_clear(parts[i]);
        }
        mpz_clear(scratch);
        for (mpz_t& p : powers) mpz_clear(p);
    }
    GmpWorkload(const GmpWorkload&) = delete;
    GmpWorkload& operator=(const GmpWorkload&) = delete;

    std::array<mpz_t, kCases> balances;
    std::array<mpz_t, kCases> parts;
    std::array<unsigned long, kCases> numerators;
    std::array<unsigned long, kCases> values;
    std::array<int, kCases> thousands;
    std::array<mpz_t, BigWholeNumber::maxValueLength> powers;  // 1000^k
    mpz_t scratch;
};

void Add_ours(benchmark::State& state) {
    std::vector<BigWholeNumber> balances = TheWorkload().balances;
    const std::vector<BigPartNumber>& parts = TheWorkload().parts;
    size_t i = 0;
    for (auto _ : state) {
        balances[i].Add(parts[i]);
        i = (i + 1) % kCases;
    }
    benchmark::DoNotOptimize(balances.data());
}

void AddMultiply_gmp(benchmark::State& state) {
    GmpWorkload g;
    size_t i = 0;
    for (auto _ : state) {
        mpz_addmul_ui(g.balances[i], g.powers[g.thousands[i]], g.values[i]);
        i = (i + 1) % kCases;
    }
    benchmark::DoNotOptimize(g.balances.data());
}

void AddMpz_gmp(benchmark::State& state) {
    GmpWorkload g;
    size_t i = 0;
    for (auto _ : state) {
        mpz_add(g.balances[i], g.balances[i], g.parts[i]);
        i = (i + 1) % kCases;
    }
    benchmark::DoNotOptimize(g.balances.data());
}

void Compare_ours(benchmark::State& state) {
    const Workload& w = TheWorkload();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.balances[i].IsBiggerOrEqualTo(w.parts[i]));
        i = (i + 1) % kCases;
    }
}

void Compare_gmp(benchmark::State& state) {
    GmpWorkload g;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mpz_cmp(g.balances[i], g.parts[i]) >= 0);
        i = (i + 1) % kCases;
    }
}

void Multiply_ours(benchmark::State& state) {
    const Workload& w = TheWorkload();
    size_t i = 0;
    for (auto _ : state) {
        BigWholeNumber r = w.balances[i].Multiply(w.factors[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % kCases;
    }
}

void Multiply_gmp(benchmark::State& state) {
    GmpWorkload g;
    size_t i = 0;
    for (auto _ : state) {
        mpz_mul_ui(g.scratch, g.balances[i], g.numerators[i]);
        mpz_tdiv_q_2exp(g.scratch, g.scratch, 24);
        benchmark::DoNotOptimize(g.scratch);
        i = (i + 1) % kCases;
    }
}

void ToString_ours(benchmark::State& state) {
    const Workload& w = TheWorkload();
    size_t i = 0;
    for (auto _ : state) {
        std::string s = w.balances[i].ToString();
        benchmark::DoNotOptimize(s);
        i = (i + 1) % kCases;
    }
}

void ToString_gmp(benchmark::State& state) {
    GmpWorkload g;
    char buf[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mpz_get_str(buf, 10, g.balances[i]));
        i = (i + 1) % kCases;
    }
}

// Several repetitions, reported by their fastest: interference from other work only ever slows a run.
// Many short ones rather than a few long ones: interleaved, each side then has more chances to be
// measured in a calm moment, and on a loaded machine the ratio of the fastest runs spreads less
// (2.67-2.73 in five runs at load 21-30, against 2.55-2.76 with 7 runs of 0.5 s) in the same time.
void Repeated(benchmark::internal::Benchmark* b) {
    b->Repetitions(16)->MinTime(0.2)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(Add_ours)->Apply(Repeated);
BENCHMARK(AddMultiply_gmp)->Apply(Repeated);
BENCHMARK(AddMpz_gmp)->Apply(Repeated);
BENCHMARK(Compare_ours)->Apply(Repeated);
BENCHMARK(Compare_gmp)->Apply(Repeated);
BENCHMARK(Multiply_ours)->Apply(Repeated);
BENCHMARK(Multiply_gmp)->Apply(Repeated);
BENCHMARK(ToString_ours)->Apply(Repeated);
BENCHMARK(ToString_gmp)->Apply(Repeated);

// Keeps each run's time per iteration, so that the pairs can be set against each other at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                nanos_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        struct Target {
            const char* ours;
            const char* gmp;
            double atLeast;  // GMP time / our time; 0: no target
        };
        const Target targets[] = {{"Add", "AddMpz", 2.0},
                                  {"Add", "AddMultiply", 0.0},
                                  {"Compare", "Compare", 1.0},
                                  {"Multiply", "Multiply", 0.0},
                                  {"ToString", "ToString", 2.0}};
        std::printf("\nGMP CPU time / ours, fastest repetitions (above 1: ours is faster)\n");
        for (const Target& t : targets) {
            const auto ours = nanos_.find(std::string(t.ours) + "_ours");
            const auto gmp = nanos_.find(std::string(t.gmp) + "_gmp");
            if (ours == nanos_.end() || gmp == nanos_.end() || ours->second <= 0) continue;
            const double ratio = gmp->second / ours->second;
            const std::string label = std::string(t.ours) + " vs " + t.gmp + "_gmp";
            if (t.atLeast > 0) {
                std::printf("  %-24s %6.2fx  (target at least %.0fx: %s)\n", label.c_str(), ratio, t.atLeast,
                            ratio >= t.atLeast ? "met" : "MISSED");
                std::printf("goal big_number.%s_gmp_over_ours %.2f >= %.1f %s\n", t.gmp, ratio, t.atLeast,
                            ratio >= t.atLeast ? "met" : "MISSED");
            } else {
                std::printf("  %-24s %6.2fx  (no target)\n", label.c_str(), ratio);
            }
        }
    }

  private:
    std::map<std::string, double> nanos_;
};

}  // namespace

int main(int argc, char** argv) {
    // Interleaving spreads the machine's ups and downs over both sides; flags given later override it.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
