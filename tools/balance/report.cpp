/*
 * Presents finished careers as text tables, a short summary and two CSV files. The tables are
 * first collected as grids of strings and printed only when complete, because column widths depend
 * on the widest cell. Lookups go straight through a career's milestones and samples, and a dash
 * stands where a career has no value. The column order of samples.csv is shared with the plot
 * script, which addresses the columns by number.
 */
#include "tools/balance/report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>

namespace balance {
namespace {

// A format with a single conversion simply leaves `b` unused. Text beyond 63 characters is cut
// off.
std::string Printf(const char* format, double a, double b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

std::string Pad(const std::string& s, size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// The pointer leads into the career itself, so it is valid only as long as that career's
// milestones are unchanged.
const Milestone* Find(const CareerResult& c, const std::string& what, int value) {
    for (const Milestone& m : c.milestones)
        if (m.what == what && m.value == value) return &m;
    return nullptr;
}

// The last sample at or before `t`.
const Sample* At(const CareerResult& c, double t) {
    // Relies on samples in ascending game time, since the search stops at the first later one.
    // Returns null when even the first sample comes after `t`.
    const Sample* found = nullptr;
    for (const Sample& s : c.samples) {
        if (s.gameTime > t) break;
        found = &s;
    }
    return found;
}

// An existing file is emptied on opening.
std::ofstream Open(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
    return out;
}

}  // namespace

std::string FormatDuration(double seconds) {
    // Rounding to whole seconds comes before the unit is chosen, so 59.6 gives "1m 0s" and never
    // "60s". What is smaller than the second unit is dropped: 12300 gives "3h 25m", and 3659 gives
    // "1h 0m".
    const auto s = static_cast<long long>(std::llround(seconds));
    if (s < 60) return std::to_string(s) + "s";
    if (s < 3600) return std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
    if (s < 86400) return std::to_string(s / 3600) + "h " + std::to_string(s % 3600 / 60) + "m";
    return std::to_string(s / 86400) + "d " + std::to_string(s % 86400 / 3600) + "h";
}

// Prints a grid of cells, each column as wide as its widest cell and two spaces apart, so that
// no two cells ever run together whatever the strategies' names or the numbers.
void PrintGrid(std::ostream& out, const std::vector<std::vector<std::string>>& grid) {
    // Rows may differ in length; the list of widths grows to the longest.
    std::vector<size_t> widths;
    for (const auto& row : grid)
        for (size_t i = 0; i < row.size(); ++i) {
            if (widths.size() <= i) widths.push_back(0);
            widths[i] = std::max(widths[i], row[i].size());
        }
    // The last cell of a row is not padded, so lines end without trailing blanks.
    for (const auto& row : grid) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? Pad(row[i], widths[i] + 2) : row[i];
        out << line << "\n";
    }
}

void PrintTable(std::ostream& out, const std::vector<CareerResult>& careers) {
    // Every (what, value) any career reached, in the order of the kinds and then the values.
    static const std::vector<std::string> kKinds = {"tier", "level", "places", "slots"};
    // Used as a sorted set, with the bool unread. The key holds the kind's index in kKinds, so
    // tier 10 as {0, 10} comes before level 2 as {1, 2}. The index is turned back into the name
    // below, so kKinds must list each kind of milestone.
    std::map<std::pair<size_t, int>, bool> rows;
    for (const CareerResult& c : careers)
        for (const Milestone& m : c.milestones)
            rows[{static_cast<size_t>(std::find(kKinds.begin(), kKinds.end(), m.what) - kKinds.begin()),
                  m.value}] = true;

    std::vector<std::vector<std::string>> firsts = {{"first"}};
    for (const CareerResult& c : careers) firsts.front().push_back(c.strategy + " (game / play)");
    for (const auto& [key, unused] : rows) {
        const std::string what = kKinds[key.first];
        std::vector<std::string>& row = firsts.emplace_back();
        row.push_back(what + " " + std::to_string(key.second));
        for (const CareerResult& c : careers) {
            const Milestone* m = Find(c, what, key.second);
            row.push_back(m ? FormatDuration(m->gameTime) + " / " + FormatDuration(m->playTime) : "-");
        }
    }
    PrintGrid(out, firsts);

    std::vector<std::vector<std::string>> after = {{"after"}};
    for (const CareerResult& c : careers) after.front().push_back(c.strategy + " (coins, rubies)");
    for (double t : {600.0, 3600.0, 6 * 3600.0, 86400.0, 3 * 86400.0, 7 * 86400.0, 14 * 86400.0, 30 * 86400.0,
                     90 * 86400.0}) {
        // The moments ascend, so once no career lasted long enough for one, the later ones would
        // be empty too.
        if (std::none_of(careers.begin(), careers.end(),
                         [t](const CareerResult& c) { return c.days * 86400 >= t; }))
            break;
        std::vector<std::string>& row = after.emplace_back();
        row.push_back(FormatDuration(t));
        for (const CareerResult& c : careers) {
            // Without the check on the length, At would return the final sample of a shorter
            // career and pass it off as its state at `t`.
            const Sample* s = c.days * 86400 >= t ? At(c, t) : nullptr;
            row.push_back(s ? s->coinsText + ", " + Printf("%.0f", s->rubies) : "-");
        }
    }
    out << "\n";
    PrintGrid(out, after);
}

void PrintSummary(std::ostream& out, const std::vector<std::vector<CareerResult>>& sets, double seconds) {
    size_t played = 0;
    for (size_t k = 0; k < sets.size(); ++k) {
        if (k > 0) out << "compared:\n";
        for (const CareerResult& c : sets[k]) {
            // Needs at least one sample in each career.
            const Sample& last = c.samples.back();
            out << c.strategy << ": " << FormatDuration(c.days * 86400) << " of game time, "
                << FormatDuration(c.playTime) << " played: tier " << last.tier << ", level " << last.level
                << ", " << last.coinsText << " coins, " << Printf("%.0f", last.rubies) << " rubies\n";
        }
        played += sets[k].size();
    }
    out << played << (played == 1 ? " career" : " careers") << " played in " << Printf("%.2f", seconds)
        << " s\n";
}

void WriteCsv(const std::filesystem::path& dir, const std::vector<CareerResult>& careers) {
    // Creates missing parent folders too, and accepts a folder that already exists.
    std::filesystem::create_directories(dir);
    std::ofstream m = Open(dir / "milestones.csv");
    m << "strategy,what,value,game_seconds,play_seconds\n";
    for (const CareerResult& c : careers)
        for (const Milestone& x : c.milestones)
            m << c.strategy << ',' << x.what << ',' << x.value << ',' << Printf("%.3f", x.gameTime) << ','
              << Printf("%.3f", x.playTime) << '\n';
    std::ofstream s = Open(dir / "samples.csv");
    // PlotScript reads columns 1, 2, 4, 5, 7 and 8 by number, so a column added anywhere but at
    // the end, or moved, means changing it as well. Values are written without quotes, so a
    // strategy's name must not contain a comma. Coins and rates keep six significant digits,
    // enough for a chart but not for exact balances.
    s << "strategy,game_seconds,play_seconds,coins,coins_per_second,rubies,tier,level\n";
    for (const CareerResult& c : careers)
        for (const Sample& x : c.samples)
            s << c.strategy << ',' << Printf("%.3f", x.gameTime) << ',' << Printf("%.3f", x.playTime) << ','
              << Printf("%.6g", x.coins) << ',' << Printf("%.6g", x.rate) << ',' << Printf("%.0f", x.rubies)
              << ',' << x.tier << ',' << x.level << '\n';
}

}  // namespace balance
