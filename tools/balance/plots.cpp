/*
 * Turns the CSV samples of played careers into three PNG charts by writing a gnuplot script and
 * running gnuplot on it. The script is built purely as text from the sets, the strategies and the
 * largest coin amount. Drawing saves that text as plots.gp in the output folder, starts gnuplot
 * through the shell and collects what it prints for the error message. Each set's samples.csv must
 * already be there, because gnuplot reads it itself, picking columns by position.
 */
#include "tools/balance/plots.hpp"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"

namespace balance {
namespace {

// gnuplot's text in double quotes.
std::string Quoted(const std::string& s) {
    // Inside double quotes gnuplot reads a backslash as an escape, so both the quote and the
    // backslash get one in front: a"b becomes "a\"b".
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

// Game time on a log axis, labelled as a player counts it.
const char* kTimeTics =
    "set xtics (\"1m\" 60, \"10m\" 600, \"1h\" 3600, \"6h\" 21600, \"1d\" 86400, \"3d\" 259200, "
    "\"7d\" 604800, \"30d\" 2592000, \"90d\" 7776000)\n";

}  // namespace

// The amount goes through BigWholeNumber only to borrow its ToString, which keeps the axis labels
// in step with the game's own number format.
std::string CoinTicLabel(int thousands) {
    BigWholeNumber n;
    n.Add(BigPartNumber(1, thousands));
    return n.ToString();
}

namespace {

// A tic every thousandfold, each written as the coin label writes that amount ("1,000K"), so that
// the axis reads in the same suffixes as the tables; up to the thousandfold above `top`.
std::string SuffixTics(double top) {
    const int most = BigWholeNumber::maxValueLength - 1;  // the largest amount has this many thousands
    // With `top` at 5e7 the loop passes 1e3 and 1e6 and stops at 1e9, so `last` is 3 and the tics
    // are 1, 1e3, 1e6 and 1e9. It starts at 1, so even a tiny `top` gets two tics.
    int last = 1;
    while (last < most && std::pow(1000.0, last) < top) ++last;
    std::ostringstream t;
    t << "set ytics (";
    for (int k = 0; k <= last; ++k) {
        if (k > 0) t << ", ";
        t << Quoted(CoinTicLabel(k)) << " 1e" << 3 * k;
    }
    t << ")\n";
    // If the cap on `last` ended the loop first, `top` lies above the last tic and gnuplot picks
    // the upper end. The lower end is 1 because a log axis has no place for 0.
    if (std::pow(1000.0, last) >= top)
        t << "set yrange [1:1e" << 3 * last << "]\n";
    else
        t << "set yrange [1:*]\n";
    return t.str();
}

}  // namespace

// gnuplot settings stay in force from one chart to the next, so the order of the three blocks
// matters: the coin chart comes last because its log y axis, tics, range and taller picture would
// otherwise carry over to the others.
std::string PlotScript(const std::filesystem::path& outDir, const std::vector<PlotSet>& sets,
                       const std::vector<Strategy>& strategies, double topCoins) {
    std::ostringstream g;
    g << "set terminal pngcairo size 1000,600 font \"DejaVu Sans,11\"\n"
      << "set datafile separator \",\"\n"
      << "set key top left box opaque\n"
      << "set grid\n"
      << "set logscale x\n"
      << "set xrange [10:*]\n"
      << kTimeTics << "set xlabel \"game time (log scale)\"\n";
    // One line per strategy and set: colours by strategy, a dashed line for the compared set.
    auto lines = [&](int column, const char* style) {
        std::ostringstream p;
        p << "plot ";
        bool first = true;
        for (size_t s = 0; s < sets.size(); ++s) {
            for (size_t k = 0; k < strategies.size(); ++k) {
                if (!first) p << ", \\\n     ";
                first = false;
                const std::string name = strategies[k].name;
                const std::string title = sets[s].label.empty() ? name : name + " (" + sets[s].label + ")";
                // `skip 1` passes over the CSV header. Rows of other strategies yield 1/0, which
                // gnuplot treats as undefined and does not plot, so one file serves several
                // curves. With two strategies and two sets, the second strategy of the second set
                // gets colour 2 and dash type 2.
                p << Quoted((sets[s].csvDir / "samples.csv").string()) << " skip 1 using 2:(strcol(1) eq "
                  << Quoted(name) << " ? $" << column << " : 1/0) with " << style << " lc " << k + 1 << " dt "
                  << (s == 0 ? 1 : 2) << " lw 2 title " << Quoted(title);
            }
        }
        return p.str() + "\n";
    };
    std::string tablesLine;
    for (const PlotSet& s : sets) tablesLine += (tablesLine.empty() ? "" : " vs ") + s.tablesDir;
    // Already quoted here, since the titles join it to their own text with gnuplot's dot operator.
    // They add `noenhanced` so that an underscore in a folder name is not drawn as a subscript.
    const std::string subtitle = Quoted(tablesLine);

    g << "set output " << Quoted((outDir / "tiers.png").string()) << "\n"
      << "set title \"Highest tier reached\\n\" . " << subtitle << " noenhanced\n"
      << "set ylabel \"tier\"\nset ytics 2\nset yrange [0:*]\n"
      << lines(7, "steps");

    // Sets no y range of its own: the [0:*] of the tier chart still applies.
    g << "set output " << Quoted((outDir / "levels.png").string()) << "\n"
      << "set title \"Player level\\n\" . " << subtitle << " noenhanced\n"
      << "set ylabel \"level\"\nset ytics 5\n"
      << lines(8, "steps");

    // Both panels share the log axis and the tics set before the first one, so the earning rate is
    // drawn on the range chosen for the coins.
    g << "set output " << Quoted((outDir / "coins.png").string()) << "\n"
      << "set terminal pngcairo size 1000,900\n"
      << "set multiplot layout 2,1\n"
      << "set logscale y\n"
      << SuffixTics(topCoins) << "set title \"Coins in hand\\n\" . " << subtitle << " noenhanced\n"
      << "set ylabel \"coins (log scale)\"\n"
      << lines(4, "lines") << "set title \"Earning rate of the monsters in battle\"\n"
      << "set ylabel \"coins per second (log scale)\"\n"
      << lines(5, "lines") << "unset multiplot\n";
    return g.str();
}

bool DrawPlots(const std::filesystem::path& outDir, const std::vector<PlotSet>& sets,
               const std::vector<Strategy>& strategies, double topCoins, std::string* error) {
    const std::filesystem::path script = outDir / "plots.gp";
    {
        // The inner block closes the stream at its end, so the buffered text reaches the file
        // before gnuplot opens it.
        std::ofstream out(script, std::ios::binary);
        out << PlotScript(outDir, sets, strategies, topCoins);
        if (!out) {
            *error = script.string() + ": cannot be written";
            return false;
        }
    }
    // Within single quotes the shell takes everything literally except the quote itself, which has
    // to close the string, add an escaped quote and open it again: it's becomes 'it'\''s'.
    std::string shellQuoted = "'";
    for (char c : script.string()) shellQuoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string command = "gnuplot " + shellQuoted + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *error = "gnuplot cannot be started";
        return false;
    }
    // Reads until gnuplot closes its output, and only then waits for it with pclose. Standard
    // error arrives here too, because of the 2>&1.
    std::string said;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) said += buf;
    const int status = pclose(pipe);
    // The shell exits with 127 when it cannot find a command, which tells a missing gnuplot from
    // one that rejected the script. A death by signal counts as a failure as well.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = WIFEXITED(status) && WEXITSTATUS(status) == 127
                     ? std::string("gnuplot is not installed (scripts/install-deps installs it)")
                     : "gnuplot failed on " + script.string() + ":\n" + said;
        return false;
    }
    return true;
}

}  // namespace balance
