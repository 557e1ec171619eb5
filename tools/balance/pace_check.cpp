/*
 * Holds simulated careers to a CSV table of pace targets, each saying that a milestone must come
 * within a time or not before it. ReadPaceTargets turns the table into targets, or into one error
 * text that lists the problems found. MissedBy judges one target against one career and words the
 * miss. CheckPace runs the whole: it reads the file once, then tries each target on each career
 * and collects the misses with the file and row they came from.
 */
#include "tools/balance/pace_check.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "economy/config_error.hpp"
#include "economy/csv_reader.hpp"
#include "tools/balance/report.hpp"
#include "tools/balance/strategy.hpp"

namespace balance {
namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a
    // non-ASCII byte can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    // Without this test a blank cell would make substr throw, as its start would be npos.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Reads a number and a one-letter unit into seconds: "1.5h" gives 1.5 * 3600 = 5400. A bare
// number, a lone unit or a negative value gives nullopt.
std::optional<double> Duration(const std::string& text) {
    static const std::map<char, double> kUnits = {{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
    if (text.size() < 2 || !kUnits.count(text.back())) return std::nullopt;
    double v = 0;
    const char* end = text.data() + text.size() - 1;
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The number must end right at the unit letter, so "5xm" is refused although from_chars reads
    // the 5.
    if (ec != std::errc() || ptr != end || v < 0) return std::nullopt;
    return v * kUnits.at(text.back());
}

}  // namespace

std::optional<std::vector<PaceTarget>> ReadPaceTargets(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = file + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    ConfigResult parsed;
    const CsvDocument doc = ParseCsv(text.str(), file, parsed);
    std::vector<std::string> problems;
    for (const ConfigError& e : parsed.errors) problems.push_back(e.ToString());
    static const std::vector<std::string> kColumns = {"strategy", "what", "value", "clock", "bound", "time"};
    std::map<std::string, size_t> col;
    if (doc.records.empty()) {
        problems.push_back(file + ": no header row (" + "strategy,what,value,clock,bound,time)");
    } else {
        const auto& header = doc.records.front().cells;
        // Columns are found by name, in any order and letter case; if a name comes twice, the
        // later column wins.
        for (size_t i = 0; i < header.size(); ++i) col[Lower(Trim(header[i]))] = i;
        for (const std::string& c : kColumns)
            if (!col.count(c)) problems.push_back(file + ":1: no column \"" + c + "\"");
    }
    std::vector<PaceTarget> targets;
    // Rows are read only under a sound header, since col.at below throws on a missing column.
    if (problems.empty()) {
        for (size_t r = 1; r < doc.records.size(); ++r) {
            const CsvRecord& rec = doc.records[r];
            auto cell = [&](const std::string& name) {
                const size_t i = col.at(name);
                // A row shorter than the header reads as empty cells, which the checks below then
                // report.
                return i < rec.cells.size() ? Lower(Trim(rec.cells[i])) : std::string();
            };
            const std::string where = file + ":" + std::to_string(rec.line) + ": ";
            PaceTarget t;
            t.line = rec.line;
            t.strategy = cell("strategy");
            t.what = cell("what");
            const std::string value = cell("value"), clock = cell("clock"), bound = cell("bound"),
                              time = cell("time");
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), t.value);
            const std::optional<double> seconds = Duration(time);
            std::string problem;
            // The first failing test names the row's problem, so a row adds at most one line to
            // the error.
            if (t.strategy != "all" && !StrategyNamed(t.strategy))
                problem = "no strategy \"" + t.strategy + "\" (greedy, idle, patient or all)";
            else if (t.what != "tier" && t.what != "level" && t.what != "places" && t.what != "slots")
                problem = "\"" + t.what + "\" is none of tier, level, places, slots";
            else if (ec != std::errc() || ptr != value.data() + value.size() || t.value < 1)
                problem = "value \"" + value + "\" is not a whole number of 1 or more";
            else if (clock != "play" && clock != "game")
                problem = "clock \"" + clock + "\" is neither play nor game";
            else if (bound != "within" && bound != "not-before")
                problem = "bound \"" + bound + "\" is neither within nor not-before";
            else if (!seconds)
                problem = "time \"" + time + "\" is not a number followed by s, m, h or d";
            if (!problem.empty()) {
                problems.push_back(where + problem);
                continue;
            }
            t.playClock = clock == "play";
            t.within = bound == "within";
            t.seconds = *seconds;
            t.text =
                t.strategy + " " + t.what + " " + value + " " + bound + " " + time + " of " + clock + " time";
            targets.push_back(t);
        }
    }
    // One bad row rejects the whole table, so a caller never gets a partial list of targets.
    if (!problems.empty()) {
        *error = "";
        for (const std::string& p : problems) *error += (error->empty() ? "" : "\n") + p;
        return std::nullopt;
    }
    return targets;
}

// Returns the text of the miss; nullopt means either that the target is met or that it is for
// another strategy.
std::optional<std::string> MissedBy(const PaceTarget& target, const CareerResult& career) {
    if (target.strategy != "all" && target.strategy != career.strategy) return std::nullopt;
    const Milestone* reached = nullptr;
    // A higher value counts too: a target of tier 10 is met by a first arrival at tier 12 if no
    // tier 10 was recorded. The earliest by game time is kept, whichever clock the target uses.
    for (const Milestone& m : career.milestones)
        if (m.what == target.what && m.value >= target.value && (!reached || m.gameTime < reached->gameTime))
            reached = &m;
    const std::string who = career.strategy + ": " + target.text;
    if (!reached) {
        // A milestone never reached cannot have come too early, so only a "within" target is
        // missed.
        if (!target.within) return std::nullopt;
        return who + ": not reached in " + FormatDuration(career.days * 86400);
    }
    const double at = target.playClock ? reached->playTime : reached->gameTime;
    // Both bounds include the limit itself: an arrival at exactly 3600 s meets "within 1h" and
    // "not-before 1h" alike.
    if (target.within ? at <= target.seconds : at >= target.seconds) return std::nullopt;
    return who + ": reached after " + FormatDuration(at);
}

// False means only that the targets could not be read. Missed targets still return true and are
// appended to failures, which is not cleared first, so the caller must look at both.
bool CheckPace(const std::string& file, const std::vector<CareerResult>& careers,
               std::vector<std::string>& failures, std::string* error) {
    const std::optional<std::vector<PaceTarget>> targets = ReadPaceTargets(file, error);
    if (!targets) return false;
    for (const PaceTarget& t : *targets)
        for (const CareerResult& c : careers)
            if (std::optional<std::string> missed = MissedBy(t, c))
                failures.push_back(file + ":" + std::to_string(t.line) + ": " + *missed);
    return true;
}

}  // namespace balance
