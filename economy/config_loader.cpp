/*
 * Turns five CSV tables into typed rows and collects the problems in one shared result instead of
 * stopping at the first. LoadConfigTables gives each table a list of rules that tie a column name
 * to a member of the row type. LoadTable reads the bytes, matches the header against the rules and
 * lets the member's type choose the ParseCell overload. Beside the rows it records where each came
 * from, so validation, which runs after all five loads, can be given those positions. After an
 * error the caller gets empty tables and the list of problems.
 */
#include "economy/config_loader.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

#include "economy/config_validation.hpp"
#include "economy/csv_reader.hpp"
#include "engine/storage/file_reader.hpp"

namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Sizes are compared first, so std::equal cannot run past the end of b. The casts are needed
// because tolower is undefined for negative char values.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Cell readers: true with the value set, or false with why saying what was expected.

bool ParseCell(std::string_view cell, int32_t& out, std::string& why) {
    const std::string_view s = Trim(cell);
    // from_chars takes a minus sign but no plus, so a leading plus is removed first: "+12" is read
    // as "12".
    const std::string_view digits = !s.empty() && s.front() == '+' ? s.substr(1) : s;
    // Read in 64 bits so that 3000000000 parses as a number and gets the message about its size,
    // not the one about its form.
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Parsing has to end at the end of the cell: "1.5" stops at the point and is refused, not cut
    // to 1.
    if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size()) {
        why = "expected a whole number, found " + Quoted(s);
        return false;
    }
    // The first test catches numbers beyond 64 bits, the other two those that fit there but not in
    // 32.
    if (ec == std::errc::result_out_of_range || v < INT32_MIN || v > INT32_MAX) {
        why = Quoted(s) + " does not fit in a 32-bit whole number";
        return false;
    }
    // The target is written on success alone, so a refused cell leaves the row's member as it was.
    out = static_cast<int32_t>(v);
    return true;
}

bool ParseCell(std::string_view cell, float& out, std::string& why) {
    const std::string_view s = Trim(cell);
    const std::string_view digits = !s.empty() && s.front() == '+' ? s.substr(1) : s;
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // from_chars also accepts words such as "inf" and "nan", which isfinite turns away. A number
    // too large for a float, such as 1e99, fails through ec.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v)) {
        why = "expected a number, found " + Quoted(s);
        return false;
    }
    out = v;
    return true;
}

bool ParseCell(std::string_view cell, bool& out, std::string& why) {
    const std::string_view s = Trim(cell);
    for (std::string_view yes : {"true", "1", "yes"}) {
        if (SameWord(s, yes)) return out = true, true;
    }
    for (std::string_view no : {"false", "0", "no"}) {
        // The comma keeps two results apart: false goes into the cell's value, true tells the
        // caller that reading worked.
        if (SameWord(s, no)) return out = false, true;
    }
    why = "expected true or false, found " + Quoted(s);
    return false;
}

bool ParseCell(std::string_view cell, std::string& out, std::string&) {
    // Copied, because the cell's text belongs to a document that is gone once LoadTable returns.
    // An empty cell is accepted here as an empty string.
    out = std::string(Trim(cell));
    return true;
}

// An enumeration cell holds a name (any letter case) or its value.
template <class E, size_t N>
bool ParseEnum(std::string_view cell, E& out, std::string& why, const std::string_view (&names)[N]) {
    const std::string_view s = Trim(cell);
    for (size_t i = 0; i < N; ++i) {
        // The position in the list becomes the value, so the names must stand in the order of the
        // enumerators, counted from 0.
        if (SameWord(s, names[i])) return out = static_cast<E>(i), true;
    }
    int32_t value = -1;
    std::string ignored;
    // With four names "2" selects the third and "4" falls through to the error. The number
    // reader's own message is dropped, as the list of names below tells more.
    if (ParseCell(s, value, ignored) && value >= 0 && value < static_cast<int32_t>(N)) {
        return out = static_cast<E>(value), true;
    }
    why = "unknown name " + Quoted(s) + "; expected one of";
    for (size_t i = 0; i < N; ++i)
        why += (i == 0 ? " " : ", ") + std::string(names[i]) + " (" + std::to_string(i) + ")";
    return false;
}

// Order matters in both lists: "Gem" is stored as value 1. A new name must take the position of
// its enumerator.
constexpr std::string_view kPriceUnitNames[] = {"Gold", "Gem"};
constexpr std::string_view kBonusTypeNames[] = {"Coin", "Ruby", "Park_Airline", "Park_Airline_Ruby"};

bool ParseCell(std::string_view cell, PriceUnit& out, std::string& why) {
    return ParseEnum(cell, out, why, kPriceUnitNames);
}

bool ParseCell(std::string_view cell, BonusType& out, std::string& why) {
    return ParseEnum(cell, out, why, kBonusTypeNames);
}

// The name must be in lower case, since LoadTable lowers the header's names and then looks for
// this one exactly. It is a view, so its text must outlive the rule; the rules below use literals.
template <class Row>
struct ColumnRule {
    std::string_view name;
    std::function<bool(Row&, std::string_view, std::string&)> read;
};

// T is deduced from the member, and with it the ParseCell overload is fixed at compile time. A
// member of a new type needs its overload declared above this function.
template <class Row, class T>
ColumnRule<Row> Col(std::string_view name, T Row::*field) {
    return {name, [field](Row& row, std::string_view cell, std::string& why) {
                return ParseCell(cell, row.*field, why);
            }};
}

// Reads one table: its header names the columns (any order, any letter case, extra columns ignored).
template <class Row>
std::vector<Row> LoadTable(const std::filesystem::path& dir, std::string_view fileName,
                           const TableReader& reader, const std::vector<ColumnRule<Row>>& rules,
                           TableSource& source, ConfigResult& result) {
    const std::filesystem::path path = dir / fileName;
    source.file = path.string();
    // The result is shared by all tables, so later tests compare with this count: errors from an
    // earlier table must not stop this one.
    const size_t errorsBefore = result.errors.size();
    std::vector<Row> rows;
    const engine::FileRead read = reader(fileName);
    if (read.failure == engine::FileRead::Failure::Missing) {
        result.Add(source.file, 0, 0, "the table file is missing");
        return rows;
    }
    if (!read.ok()) {
        result.Add(source.file, 0, 0, "the table file " + read.reason);
        return rows;
    }
    const CsvDocument doc = ParseCsv(read.bytes, source.file, result);
    // After a parse error the cells cannot be relied on, so the header is not examined.
    if (result.errors.size() > errorsBefore) return rows;
    if (doc.records.empty()) {
        result.Add(source.file, 1, 0, "the header row with the column names is missing");
        return rows;
    }

    const CsvRecord& header = doc.records.front();
    // Maps the lowered name to its column, counted from 1. The transparent std::less<> lets find
    // take a string_view without building a string.
    std::map<std::string, int, std::less<>> seen;
    for (size_t i = 0; i < header.cells.size(); ++i) {
        std::string name(Trim(header.cells[i]));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const int column = static_cast<int>(i) + 1;
        // Unnamed columns are skipped, so several blank header cells do not count as duplicates.
        if (name.empty()) continue;
        // emplace keeps the first column of that name, and the error points at the later one. This
        // holds for extra columns too, though they are otherwise ignored.
        if (!seen.emplace(name, column).second) {
            result.Add(source.file, header.line, column, "column " + Quoted(name) + " appears twice");
        }
    }
    std::vector<int> cellOf;  // rule index to 0-based cell index
    for (const ColumnRule<Row>& rule : rules) {
        const auto it = seen.find(rule.name);
        if (it == seen.end()) {
            // Pointed at where it may go: just past the header's last cell.
            result.Add(source.file, header.line, static_cast<int>(header.cells.size()) + 1,
                       "missing column " + Quoted(rule.name));
            // Keeps cellOf in step with rules. The -1 never serves as an index, because the
            // missing column just reported ends the load before the rows.
            cellOf.push_back(-1);
        } else {
            // Positions for messages count from 1 and cell indexes from 0: a name in column 3 is
            // stored as 3 here and as 2 in cellOf.
            source.columns.emplace(std::string(rule.name), it->second);
            cellOf.push_back(it->second - 1);
        }
    }
    if (result.errors.size() > errorsBefore) return rows;

    for (size_t r = 1; r < doc.records.size(); ++r) {
        const CsvRecord& record = doc.records[r];
        if (record.cells.size() != header.cells.size()) {
            // Points at the first cell that is missing or too many: under a header of 8 cells, a
            // row of 6 gives column 7 and a row of 10 gives column 9.
            const int column = static_cast<int>(std::min(record.cells.size(), header.cells.size())) + 1;
            result.Add(source.file, record.line, column,
                       "the row has " + std::to_string(record.cells.size()) + " cells, the header has " +
                           std::to_string(header.cells.size()));
            // The row is left out of both rows and rowLines, so the two stay in step.
            continue;
        }
        Row row;
        for (size_t k = 0; k < rules.size(); ++k) {
            std::string why;
            // A bad cell does not end the row: the remaining cells are still read, so one run
            // reports them all.
            if (!rules[k].read(row, record.cells[static_cast<size_t>(cellOf[k])], why)) {
                result.Add(source.file, record.line, cellOf[k] + 1,
                           "column " + Quoted(rules[k].name) + ": " + why);
            }
        }
        rows.push_back(std::move(row));
        // Entry i is the file line of rows[i]. It cannot be worked out from i, since skipped rows
        // and quoted cells that span lines shift it.
        source.rowLines.push_back(record.line);
    }
    // The early returns above leave this flag untouched; a table gets it when header, row widths
    // and cells all passed.
    source.clean = result.errors.size() == errorsBefore;
    return rows;
}

}  // namespace

ConfigLoad LoadConfigTables(const std::string& tablesDir, size_t airlineColorCount) {
    const std::filesystem::path dir(tablesDir);
    // The reader borrows dir by reference, which holds because it is used only during this call.
    return LoadConfigTables(tablesDir, airlineColorCount, [&dir](std::string_view fileName) {
        return engine::ReadWholeFile(dir / fileName);
    });
}

// Here tablesDir serves just to name the files in messages; the bytes come from the reader, which
// is given the bare file name.
ConfigLoad LoadConfigTables(const std::string& tablesDir, size_t airlineColorCount,
                            const TableReader& reader) {
    ConfigLoad load;
    ConfigSources sources;
    ConfigTables& t = load.tables;
    ConfigResult& r = load.result;
    const std::filesystem::path dir(tablesDir);

    using Tier = TierConfigData;
    // The order of the rules need not match the file. It sets the order in which missing columns,
    // and bad cells within a row, are reported.
    t.tierConfig.dataArray = LoadTable<Tier>(
        dir, kTierFile, reader,
        {Col("tier", &Tier::tier), Col("price", &Tier::price), Col("pricethousand", &Tier::pricethousand),
         Col("priceunit", &Tier::priceunit), Col("speed", &Tier::speed), Col("earning", &Tier::earning),
         Col("earningthousand", &Tier::earningthousand), Col("gemprice", &Tier::gemprice)},
        sources.tier, r);

    using Monster = MonsterConfigData;
    t.monsterConfig.dataArray = LoadTable<Monster>(
        dir, kMonsterFile, reader,
        {Col("id", &Monster::id), Col("name", &Monster::name), Col("tier", &Monster::tier)}, sources.monster,
        r);

    using LevelUp = LevelUpConfigData;
    t.levelUpConfig.dataArray = LoadTable<LevelUp>(
        dir, kLevelUpFile, reader,
        {Col("nextlv", &LevelUp::nextlv), Col("bonustype", &LevelUp::bonustype),
         Col("bonusvalue", &LevelUp::bonusvalue), Col("bonusairline", &LevelUp::bonusairline)},
        sources.levelUp, r);

    using Airline = ShopAirlineLvConfigData;
    t.shopAirlineLvConfig.dataArray =
        LoadTable<Airline>(dir, kShopAirlineFile, reader,
                           {Col("id", &Airline::id), Col("pricevalue", &Airline::pricevalue),
                            Col("pricethousand", &Airline::pricethousand),
                            Col("airlineincreaserate", &Airline::airlineincreaserate)},
                           sources.shopAirline, r);

    using Constant = ConstantConfigData;
    t.constantConfig.dataArray =
        LoadTable<Constant>(dir, kConstantFile, reader,
                            {Col("maxparkslot", &Constant::maxparkslot),
                             Col("offlineearningpercentage", &Constant::offlineearningpercentage),
                             Col("plancoinpriceincreaserate", &Constant::plancoinpriceincreaserate),
                             Col("adrewardgem", &Constant::adrewardgem),
                             Col("multipleofflineearningprice", &Constant::multipleofflineearningprice),
                             Col("doublespeedprice", &Constant::doublespeedprice),
                             Col("freeupgradeprice", &Constant::freeupgradeprice)},
                            sources.constant, r);

    // Runs even when a table failed to load, so its findings join the reading errors in r. It
    // needs all five tables and their sources filled in first.
    ValidateConfigTables(t, sources, airlineColorCount, r);
    // Half-read tables must not reach the game.
    if (!r.Ok()) load.tables = ConfigTables{};
    // The errors stay in load.result even when the tables have been emptied, so callers must look
    // at Ok() before using the tables.
    return load;
}
