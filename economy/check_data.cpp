/*
 * Checks a folder of balancing tables together with its configuration record and reports to two
 * streams. RunCheckData first settles which folder holds the tables, then loads the tables and the
 * configuration. If both could be read, it compares the one amount they must share. Problems from
 * all three steps are gathered before anything is printed, so one run lists them together. The
 * exit code is 2 after a problem and 0 after the summary line.
 */
#include "economy/check_data.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "economy/config_error.hpp"
#include "economy/config_loader.hpp"
#include "economy/config_rows.hpp"
#include "economy/config_visuals.hpp"
#include "economy/csv_reader.hpp"
#include "framework/game_config.hpp"

namespace {

constexpr const char* kConfigFile = "game_config.json";

// The configuration record, or its problem. A data folder must hold it; a bare tables folder is
// checked for it only when it holds one too (no record and no problem otherwise).
struct ConfigCheck {
    // A load sets exactly one of these two: the record when it succeeds, the message when it
    // fails.
    std::optional<GameConfigFile> config;
    std::optional<std::string> problem;
};

ConfigCheck CheckConfig(const std::filesystem::path& dir, bool dataFolder) {
    const std::filesystem::path file = dir / kConfigFile;
    std::error_code ec;
    // With an error code argument a failed lookup throws nothing and counts as no file. A data
    // folder skips this test, so a missing record goes on to the load.
    if (!dataFolder && !std::filesystem::exists(file, ec)) return {};
    std::string error;
    ConfigCheck check;
    check.config = LoadGameConfigFile(file, &error);
    // Set even if the message were empty: the caller counts a problem by the optional holding a
    // string, not by its text.
    if (!check.config) check.problem = error;
    return check;
}

// Where the constants' adrewardgem stands, for the message: its row and column in the table.
ConfigError RewardCell(const std::filesystem::path& tablesDir) {
    const std::filesystem::path file = tablesDir / kConstantFile;
    // Starts as a position for the whole file, which ToString prints without line or column. It
    // stays so when the table has no row below its header.
    ConfigError where{file.string(), 0, 0, ""};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The table is parsed again just to find a position, so parse problems met here are dropped.
    ConfigResult ignored;
    const CsvDocument doc = ParseCsv(text.str(), file.string(), ignored);
    if (doc.records.size() < 2) return where;
    const auto& header = doc.records.front().cells;
    const auto col = std::find(header.begin(), header.end(), "adrewardgem");
    where.line = doc.records[1].line;
    // The offset counts from 0 and the column from 1: a name in the fourth header cell has offset
    // 3 and gives column 4. Without a match the column stays 0 and the message names the line
    // alone.
    if (col != header.end()) where.column = static_cast<int>(col - header.begin()) + 1;
    return where;
}

}  // namespace

// The ruby shop shows the configuration's rewardedVideoAmount while a video credits the tables'
// adrewardgem: the two must agree, or the panel promises what the player does not get.
std::optional<std::string> RewardDisagreement(const std::vector<ConstantConfigData>& constants,
                                              const GameConfigFile& config, const std::filesystem::path& dir,
                                              const std::filesystem::path& tablesDir) {
    // Without a row there is nothing to compare, and front() below needs one.
    if (constants.empty()) return std::nullopt;
    // The first row of constants is the one that counts, which is why RewardCell points at the
    // record right after the header.
    const int credited = constants.front().adrewardgem;
    const int shown = config.config.rewardedVideoAmount;
    if (credited == shown) return std::nullopt;
    ConfigError e = RewardCell(tablesDir);
    e.message = "adrewardgem is " + std::to_string(credited) + ", but " + (dir / kConfigFile).string() +
                " has GameConfig.rewardedVideoAmount " + std::to_string(shown) +
                ": the ruby shop would promise " + std::to_string(shown) + " rubies for a video and give " +
                std::to_string(credited) + "; make them equal";
    return e.ToString();
}

int RunCheckData(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dir(dataDir.empty() ? std::string(MERGELINGS_DATA_DIR) : dataDir);
    std::error_code ec;
    // A path that does not exist passes this test and gets the "no such folder" message further
    // down; this one is for a path that names a file.
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        err << dir.string()
            << ": is not a folder; --check-data takes a data folder (tables/ and game_config.json) or a "
               "folder of tables\n";
        return 2;
    }
    // A subfolder named tables decides the layout. Without it the given folder itself is taken as
    // the tables folder, and the configuration becomes optional.
    const bool dataFolder = std::filesystem::is_directory(dir / "tables", ec);
    const std::filesystem::path tablesDir = dataFolder ? dir / "tables" : dir;
    if (!std::filesystem::is_directory(tablesDir, ec)) {
        err << tablesDir.string() << ": there is no such folder\n";
        return 2;
    }
    const ConfigLoad load = LoadConfigTables(tablesDir.string(), DefaultAirlineColors().size());
    const ConfigCheck check = CheckConfig(dir, dataFolder);
    std::optional<std::string> config = check.problem;
    // A failed table load hands back empty tables, so comparing them would say nothing. When the
    // configuration failed, check.config is empty and its problem, already in config, is not
    // overwritten.
    if (load.result.Ok() && check.config)
        config = RewardDisagreement(load.tables.constantConfig.dataArray, *check.config, dir, tablesDir);
    // The configuration adds at most one problem: three table errors and a failed record make 4.
    const size_t problems = load.result.errors.size() + (config ? 1 : 0);
    if (problems > 0) {
        for (const ConfigError& e : load.result.errors) err << e.ToString() << '\n';
        if (config) err << *config << '\n';
        err << "data check failed: " << problems << " problem" << (problems == 1 ? "" : "s") << " in "
            << dir.string() << '\n';
        return 2;
    }
    const ConfigTables& t = load.tables;
    // For a data folder the configuration can be named without another look, since a failed load
    // of it has already returned 2.
    out << "data OK: " << t.tierConfig.dataArray.size() << " tiers, " << t.monsterConfig.dataArray.size()
        << " monsters, " << t.levelUpConfig.dataArray.size() << " level-up rewards, "
        << t.shopAirlineLvConfig.dataArray.size() << " airline upgrades"
        << (dataFolder || std::filesystem::exists(dir / kConfigFile, ec) ? ", the game configuration" : "")
        << " (" << dir.string() << ")\n";
    return 0;
}
