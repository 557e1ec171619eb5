// mergelings-balance: plays careers on a data folder's tables and shows how fast a player gets on.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "economy/check_data.hpp"
#include "engine/runtime/log.hpp"
#include "tools/balance/career.hpp"
#include "tools/balance/pace_check.hpp"
#include "tools/balance/plots.hpp"
#include "tools/balance/report.hpp"
#include "tools/balance/strategy.hpp"

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string dataDir;
    std::string strategy;
    double days = 30;
    std::string outDir;
    std::string compareDir;
    std::string paceFile;
    unsigned seed = 1;
};

// A bar on the terminal while a long career plays; nothing when the output is not a terminal.
class ProgressBar {
  public:
    explicit ProgressBar(std::string label) : label_(std::move(label)), shown_(isatty(STDERR_FILENO) != 0) {}
    ~ProgressBar() {
        if (drawn_) std::fprintf(stderr, "\r%*s\r", 60, "");
    }
    void Show(double share) {
        if (!shown_) return;
        constexpr int kWidth = 30;
        const int filled = static_cast<int>(share * kWidth + 0.5);
        std::fprintf(stderr, "\r%-8s [%s%s] %3d%%", label_.c_str(),
                     std::string(static_cast<size_t>(std::min(filled, kWidth)), '#').c_str(),
                     std::string(static_cast<size_t>(kWidth - std::min(filled, kWidth)), ' ').c_str(),
                     static_cast<int>(share * 100 + 0.5));
        std::fflush(stderr);
        drawn_ = true;
    }

  private:
    std::string label_;
    bool shown_;
    bool drawn_ = false;
};

// The folder as --check-data takes it: a data folder, or a bare tables folder.
fs::path TablesOf(const fs::path& dir) {
    return fs::is_directory(dir / "tables") ? dir / "tables" : dir;
}

// The careers of one data folder, or nothing (after the check's messages) when its tables are broken.
std::optional<std::vector<balance::CareerResult>> PlayAll(const fs::path& dir, const Options& o,
                                                          const std::vector<balance::Strategy>& strategies) {
    std::ostringstream ok;
    if (RunCheckData(dir.string(), ok, std::cerr) != 0) return std::nullopt;
    std::vector<balance::CareerResult> careers;
    for (const balance::Strategy& s : strategies) {
        ProgressBar bar(s.name);
        balance::CareerOptions co = balance::OptionsFor(dir.string());
        co.days = o.days;
        co.seed = o.seed;
        co.keepActions = false;
        co.progress = [&bar](double share) { bar.Show(share); };
        careers.push_back(balance::PlayCareer(s, co));
    }
    return careers;
}

int Run(const Options& o) {
    std::vector<balance::Strategy> strategies;
    if (o.strategy.empty()) {
        strategies = balance::Strategies();
    } else if (std::optional<balance::Strategy> s = balance::StrategyNamed(o.strategy)) {
        strategies.push_back(*s);
    } else {
        std::cerr << "mergelings-balance: no strategy named \"" << o.strategy
                  << "\" (greedy, idle, patient)\n";
        return 2;
    }
    const fs::path dir = o.dataDir.empty() ? app::DataFolder() : fs::path(o.dataDir);
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::vector<balance::CareerResult>> careers = PlayAll(dir, o, strategies);
    if (!careers) return 2;
    std::optional<std::vector<balance::CareerResult>> compared;
    if (!o.compareDir.empty()) {
        compared = PlayAll(o.compareDir, o, strategies);
        if (!compared) return 2;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::cout << "Tables: " << TablesOf(dir).string() << "\n\n";
    balance::PrintTable(std::cout, *careers);
    if (compared) {
        std::cout << "\nCompared with: " << TablesOf(o.compareDir).string() << "\n\n";
        balance::PrintTable(std::cout, *compared);
    }
    if (!o.outDir.empty()) {
        balance::WriteCsv(o.outDir, *careers);
        const std::string name =
            o.dataDir.empty() ? std::string("the shipped tables") : TablesOf(dir).string();
        std::vector<balance::PlotSet> sets = {{"", name, fs::path(o.outDir)}};
        if (compared) {
            balance::WriteCsv(fs::path(o.outDir) / "compare", *compared);
            sets.front().label = "this";
            sets.push_back({"compared", TablesOf(o.compareDir).string(), fs::path(o.outDir) / "compare"});
        }
        std::string error;
        if (!balance::DrawPlots(o.outDir, sets, strategies, &error)) {
            std::cerr << "mergelings-balance: " << error << "\n";
            return 1;
        }
        std::cout << "\nWritten to " << o.outDir
                  << ": milestones.csv, samples.csv, tiers.png, coins.png, levels.png\n";
    }
    std::cout << "\n";
    balance::PrintSummary(std::cout, *careers, seconds);
    if (!o.paceFile.empty()) {
        std::vector<std::string> failures;
        std::string error;
        if (!balance::CheckPace(o.paceFile, *careers, failures, &error)) {
            std::cerr << "mergelings-balance: " << error << "\n";
            return 2;
        }
        for (const std::string& f : failures) std::cout << "pace missed: " << f << "\n";
        if (!failures.empty()) return 1;
        std::cout << "pace OK: " << o.paceFile << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Plays careers on the balancing tables and shows the pace of the game"};
    Options o;
    cli.add_option("DIR", o.dataDir, "The data folder or tables folder (the shipped data by default)");
    cli.add_option("--strategy", o.strategy, "greedy, idle or patient (all by default)");
    cli.add_option("--days", o.days, "Days of game time each career lasts (30 by default)")
        ->check(CLI::Range(0.01, 3650.0));
    cli.add_option("--out", o.outDir, "Where the CSV tables and the plots go");
    cli.add_option("--compare", o.compareDir, "A second data folder drawn on the same plots");
    cli.add_option("--check-pace", o.paceFile,
                   "The designer's targets: exit 1 with the rows a career misses");
    cli.add_option("--seed", o.seed, "The seed of the monsters' random faces (1 by default)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    engine::SetLogLevel("warn");
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::cerr << "mergelings-balance: " << e.what() << "\n";
        return 1;
    }
}
