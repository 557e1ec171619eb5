#include "economy/check_data.hpp"

#include <filesystem>
#include <system_error>
#include <optional>

#include "economy/config_error.hpp"
#include "economy/config_loader.hpp"
#include "economy/config_rows.hpp"
#include "economy/config_visuals.hpp"
#include "framework/game_config.hpp"

namespace {

constexpr const char* kConfigFile = "game_config.json";

// The configuration record's problem, if any. A data folder must hold it; a bare tables folder
// is checked for it only when it holds one too.
std::optional<std::string> ConfigProblem(const std::filesystem::path& dir, bool dataFolder) {
    const std::filesystem::path file = dir / kConfigFile;
    std::error_code ec;
    if (!dataFolder && !std::filesystem::exists(file, ec)) return std::nullopt;
    std::string error;
    if (LoadGameConfigFile(file, &error)) return std::nullopt;
    return error;
}

}  // namespace

int RunCheckData(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dir(dataDir.empty() ? std::string(MERGELINGS_DATA_DIR) : dataDir);
    std::error_code ec;
    const bool dataFolder = std::filesystem::is_directory(dir / "tables", ec);
    const std::filesystem::path tablesDir = dataFolder ? dir / "tables" : dir;
    if (!std::filesystem::is_directory(tablesDir, ec)) {
        err << tablesDir.string() << ": there is no such folder\n";
        return 2;
    }
    const ConfigLoad load = LoadConfigTables(tablesDir.string(), DefaultAirlineColors().size());
    const std::optional<std::string> config = ConfigProblem(dir, dataFolder);
    const size_t problems = load.result.errors.size() + (config ? 1 : 0);
    if (problems > 0) {
        for (const ConfigError& e : load.result.errors) err << e.ToString() << '\n';
        if (config) err << *config << '\n';
        err << "data check failed: " << problems << " problem" << (problems == 1 ? "" : "s") << " in "
            << dir.string() << '\n';
        return 2;
    }
    const ConfigTables& t = load.tables;
    out << "data OK: " << t.tierConfig.dataArray.size() << " tiers, " << t.monsterConfig.dataArray.size()
        << " monsters, " << t.levelUpConfig.dataArray.size() << " level-up rewards, "
        << t.shopAirlineLvConfig.dataArray.size() << " airline upgrades"
        << (dataFolder || std::filesystem::exists(dir / kConfigFile, ec) ? ", the game configuration" : "")
        << " (" << dir.string() << ")\n";
    return 0;
}
