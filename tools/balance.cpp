// mergelings-balance: plays careers on a data folder's tables and shows how fast a player gets on.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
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
#include "tools/balance/progress_bar.hpp"
#include "tools/balance/replay_script.hpp"
#include "tools/balance/report.hpp"
#include "tools/balance/strategy.hpp"

namespace {

namespace fs = std::filesystem;

// Filled in by the command line in main and only read afterwards. An empty string means the option
// was not given: no DIR falls back to the shipped data, no strategy plays them all, and an empty
// outDir, compareDir, paceFile or replayOut skips that part of the run.
struct Options {
    std::string dataDir;
    std::string strategy;
    double days = 30;
    std::string outDir;
    std::string compareDir;
    std::string paceFile;
    unsigned seed = 1;
    std::string replayOut;
    double replayHours = 2;
};

// The folder as --check-data takes it: a data folder, or a bare tables folder.
fs::path TablesOf(const fs::path& dir) {
    return fs::is_directory(dir / "tables") ? dir / "tables" : dir;
}

// The careers of one data folder, or nothing (after the check's messages) when its tables are broken.
std::optional<std::vector<balance::CareerResult>> PlayAll(const fs::path& dir, const Options& o,
                                                          const std::vector<balance::Strategy>& strategies) {
    // Takes the check's ordinary output, which is then dropped, so that only its complaints reach
    // the user, on standard error.
    std::ostringstream ok;
    if (RunCheckData(dir.string(), ok, std::cerr) != 0) return std::nullopt;
    std::vector<balance::CareerResult> careers;
    for (const balance::Strategy& s : strategies) {
        // Declared before the options whose callback refers to it, so it outlives that callback;
        // each strategy gets a bar of its own.
        balance::ProgressBar bar(s.name);
        balance::CareerOptions co = balance::OptionsFor(dir.string());
        co.days = o.days;
        co.seed = o.seed;
        // The career then clears its action list after each action, so a long run does not pile up
        // moves that the tables and plots have no use for.
        co.keepActions = false;
        // Called at most about once for each hundredth of the career: with 30 days, no sooner than
        // every 25,920 seconds of game time. The share runs from 0 to 1.
        co.progress = [&bar](double share) { bar.Show(share); };
        careers.push_back(balance::PlayCareer(s, co));
    }
    return careers;
}

// The most coins (in hand or earned a second) any sample holds: how far up the coin axes reach.
double TopCoins(const std::vector<const std::vector<balance::CareerResult>*>& sets) {
    // Starting at 1 keeps the top of the axis above zero even when no sample holds any coins.
    double top = 1;
    for (const auto* careers : sets)
        for (const balance::CareerResult& c : *careers)
            for (const balance::Sample& s : c.samples) top = std::max({top, s.coins, s.rate});
    return top;
}

// The first hours of the greedy career on `dir`, as a headless scenario with the game's state
// expected every 10 minutes of game time.
int WriteReplay(const fs::path& dir, const Options& o) {
    balance::CareerOptions co = balance::OptionsFor(dir.string());
    // Hours become days here and seconds below, so both describe the same span: 2 hours are 1/12
    // of a day and 7200 seconds.
    co.days = o.replayHours / 24;
    co.seed = o.seed;
    balance::ReplayOptions ro;
    ro.until = o.replayHours * 3600;
    ro.seed = o.seed;
    // The career stops its clock at each of these times and takes a snapshot there, so the
    // expected coins belong to that exact moment and not to the end of a longer step.
    co.checkpoints = balance::ReplayDumpTimes(ro.until, ro.every);
    // The career keeps only a reference to its strategy. The temporary one made here lasts until
    // the end of this statement, by which time the result has been returned by value.
    const balance::CareerResult career = balance::PlayCareer(*balance::StrategyNamed("greedy"), co);
    std::ofstream out(o.replayOut, std::ios::binary);
    out << balance::ReplayScript(career, co.tablesDir, ro);
    // Closing flushes what is still buffered, so the one test below catches a file that could not
    // be opened as well as a write that failed late.
    out.close();
    if (!out) {
        std::cerr << "mergelings-balance: " << o.replayOut << ": cannot be written\n";
        return 1;
    }
    // The game takes a data folder: a bare tables folder is played from the folder it stands in.
    const fs::path data = fs::is_directory(dir / "tables") ? dir : dir.parent_path();
    std::cout << "\nThe first " << balance::FormatDuration(ro.until)
              << " of greedy, for the headless game: " << o.replayOut << "\n  MERGELINGS_DATA='"
              << data.string() << "' mergelings --headless --script '" << o.replayOut
              << "' --save-dir SOMEWHERE --fresh\n";
    return 0;
}

// Holds each set's careers to the pace file; the compared set's misses name its folder.
int CheckPaceOf(const Options& o, const std::vector<balance::CareerResult>& careers,
                const std::optional<std::vector<balance::CareerResult>>& compared) {
    std::vector<std::string> failures;
    std::string error;
    // A false result means the check itself could not be done, which gives status 2; rows that
    // were missed are collected in the list and give status 1.
    if (!balance::CheckPace(o.paceFile, careers, failures, &error)) {
        std::cerr << "mergelings-balance: " << error << "\n";
        return 2;
    }
    if (compared) {
        std::vector<std::string> theirs;
        balance::CheckPace(o.paceFile, *compared, theirs, &error);
        for (const std::string& f : theirs)
            failures.push_back(f + " (on " + TablesOf(o.compareDir).string() + ")");
    }
    for (const std::string& f : failures) std::cout << "pace missed: " << f << "\n";
    if (!failures.empty()) return 1;
    std::cout << "pace OK: " << o.paceFile << (compared ? " (on both)" : "") << "\n";
    return 0;
}

// Does the whole job in order: play, print, plot, replay, summary, pace. Returns 2 for an unknown
// strategy, broken tables or a pace check that cannot be done, 1 for output that fails or a missed
// pace, and 0 otherwise.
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
        // Played with the same strategies, days and seed as the first set, so that differences
        // come from the data folders.
        compared = PlayAll(o.compareDir, o, strategies);
        if (!compared) return 2;
    }
    // Covers the table checks and careers of both sets, but not the printing, the plots or the
    // replay, which come later.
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
        // Pointers to the results held in this function, which spares copying every sample; both
        // sets stay in place until the plots are drawn.
        std::vector<const std::vector<balance::CareerResult>*> plotted = {&*careers};
        if (compared) {
            // A folder of its own, because both sets are written under the same file names and the
            // second would replace the first.
            balance::WriteCsv(fs::path(o.outDir) / "compare", *compared);
            sets.front().label = "this";
            sets.push_back({"compared", TablesOf(o.compareDir).string(), fs::path(o.outDir) / "compare"});
            plotted.push_back(&*compared);
        }
        std::string error;
        // One top value for both sets puts their coin curves on the same scale.
        if (!balance::DrawPlots(o.outDir, sets, strategies, TopCoins(plotted), &error)) {
            std::cerr << "mergelings-balance: " << error << "\n";
            return 1;
        }
        std::cout << "\nWritten to " << o.outDir
                  << ": milestones.csv, samples.csv, tiers.png, coins.png, levels.png\n";
    }
    if (!o.replayOut.empty())
        if (const int status = WriteReplay(dir, o); status != 0) return status;
    std::cout << "\n";
    std::vector<std::vector<balance::CareerResult>> all = {*careers};
    if (compared) all.push_back(*compared);
    balance::PrintSummary(std::cout, all, seconds);
    // Left to the end so that a missed target still leaves the tables, plots, replay and summary
    // behind, and decides the exit status.
    return o.paceFile.empty() ? 0 : CheckPaceOf(o, *careers, compared);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Plays careers on the balancing tables and shows the pace of the game"};
    Options o;
    cli.add_option("DIR", o.dataDir, "The data folder or tables folder (the shipped data by default)");
    cli.add_option("--strategy", o.strategy, "greedy, idle or patient (all by default)");
    // The lower bound keeps the length above zero, since the career divides by it to report
    // progress.
    cli.add_option("--days", o.days, "Days of game time each career lasts (30 by default)")
        ->check(CLI::Range(0.01, 3650.0));
    cli.add_option("--out", o.outDir, "Where the CSV tables and the plots go");
    cli.add_option("--compare", o.compareDir, "A second data folder drawn on the same plots");
    cli.add_option("--check-pace", o.paceFile,
                   "The designer's targets: exit 1 with the rows a career misses");
    cli.add_option("--seed", o.seed, "The seed of the monsters' random faces (1 by default)");
    cli.add_option("--replay-out", o.replayOut,
                   "Writes the first hours of the greedy career as a headless scenario that expects the "
                   "game's coins, tier and level every 10 minutes of game time");
    // The least value is a sixth of an hour, 10 minutes, which is the step between two expected
    // states.
    cli.add_option("--replay-hours", o.replayHours,
                   "The hours of game time --replay-out replays (2 by default)")
        ->check(CLI::Range(1.0 / 6, 48.0));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives here as a ParseError, with exit code 0, and stays a
        // success; every real mistake in the arguments becomes 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    // The careers run the game's own code, whose messages below a warning would otherwise clutter
    // the report.
    engine::SetLogLevel("warn");
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::cerr << "mergelings-balance: " << e.what() << "\n";
        return 1;
    }
}
