// What mergelings-balance shows a designer: its tables, its progress bar, its plots' axes.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/balance/plots.hpp"
#include "tools/balance/progress_bar.hpp"
#include "tools/balance/report.hpp"

namespace {

// Builds a finished career by hand, so the report can be tested without playing one. The coin text
// and rubies are long on purpose: they fill their column.
balance::CareerResult Career(const std::string& strategy) {
    balance::CareerResult c;
    c.strategy = strategy;
    c.days = 1;
    c.milestones = {{"tier", 1, 0, 0}, {"tier", 10, 480, 480}};
    balance::Sample s;
    s.coinsText = "123,456aa";
    s.rubies = 1234;
    s.tier = 10;
    s.level = 3;
    c.samples = {s};
    return c;
}

TEST(BalanceReportTest, ColumnsNeverRunTogether) {
    std::ostringstream out;
    // The 25-character name is there to push the columns beyond the width that the usual names
    // need.
    balance::PrintTable(out, {Career("greedy"), Career("idle"), Career("a-strategy-of-a-long-name")});
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        for (const std::string cell : {"(game / play)", "(coins, rubies)", "aa, 1234"}) {
            const size_t at = line.find(cell);
            // A title that ends its line has no neighbour to run into, and most lines hold just
            // some of these cells.
            if (at == std::string::npos || at + cell.size() == line.size()) continue;
            EXPECT_EQ(line.compare(at + cell.size(), 2, "  "), 0) << line;
        }
    }
}

TEST(BalanceReportTest, SummaryCountsTheComparedCareersToo) {
    std::ostringstream out;
    // Each inner list is one set of tables. The second is printed under "compared:", and 2 + 2
    // careers make the 4 in the last line.
    balance::PrintSummary(out, {{Career("greedy"), Career("idle")}, {Career("greedy"), Career("idle")}}, 1.5);
    EXPECT_NE(out.str().find("compared:\ngreedy: 1d 0h"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("4 careers played in 1.50 s"), std::string::npos) << out.str();
}

// `share` is the part of the work done, from 0 to 1.
struct Terminal {
    int columns;
    double share;
};

// GoogleTest finds this by its argument's type and uses it to name the case in messages instead of
// dumping bytes.
void PrintTo(const Terminal& t, std::ostream* os) {
    *os << t.columns << " columns, " << t.share;
}

class ProgressLineTest : public testing::TestWithParam<Terminal> {};

// A line as wide as the terminal wraps, and every redraw then leaves a stale line behind.
TEST_P(ProgressLineTest, FitsTheTerminalAndShowsTheShare) {
    const Terminal& t = GetParam();
    const std::string line = balance::ProgressLine("patient", t.share, t.columns);
    EXPECT_LT(static_cast<int>(line.size()), t.columns) << line;
    // Adding 0.5 before the cut rounds to the nearest percent: 0.25 gives 25.5, shown as "25%".
    const std::string percent = std::to_string(static_cast<int>(t.share * 100 + 0.5)) + "%";
    // The longest share, "100%", takes 4 characters. Terminals of up to 5 columns are held just to
    // the width limit above.
    if (t.columns > 5) {
        EXPECT_NE(line.find(percent), std::string::npos) << line;
    }
    if (t.columns >= 40) {
        EXPECT_NE(line.find('['), std::string::npos) << "a bar: " << line;
    }
}

// The widths reach from ample room down to a single column, where the line has to be empty to fit.
INSTANTIATE_TEST_SUITE_P(Widths, ProgressLineTest,
                         testing::Values(Terminal{200, 1}, Terminal{80, 0.5}, Terminal{40, 0.25},
                                         Terminal{40, 1}, Terminal{24, 0.5}, Terminal{12, 1},
                                         Terminal{6, 0.5}, Terminal{1, 0}));

TEST(BalancePlotTest, CoinAxesReadInTheGamesOwnNumbers) {
    // The argument is a power of a thousand: 2 stands for 1e6, which reads "1,000K" and not "1M".
    EXPECT_EQ(balance::CoinTicLabel(0), "1");
    EXPECT_EQ(balance::CoinTicLabel(1), "1,000");
    EXPECT_EQ(balance::CoinTicLabel(2), "1,000K");
    EXPECT_EQ(balance::CoinTicLabel(4), "1,000T");
    // A tic every thousandfold, up to the one above the most plotted.
    const std::string script = balance::PlotScript("out", {{"", "tables", "csv"}}, {}, 5e10);
    // The most plotted is 5e10, between 1e9 and 1e12, so 1e12 is the top tic and 1e15 must not
    // appear.
    for (const char* tic :
         {"\"1\" 1e0", "\"1,000\" 1e3", "\"1,000K\" 1e6", "\"1,000M\" 1e9", "\"1,000T\" 1e12"})
        EXPECT_NE(script.find(tic), std::string::npos) << tic;
    EXPECT_EQ(script.find("1e15"), std::string::npos);
    EXPECT_NE(script.find("set yrange [1:1e12]"), std::string::npos);
}

}  // namespace
