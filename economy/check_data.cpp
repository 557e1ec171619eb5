#include "economy/check_data.hpp"

#include <filesystem>
#include <system_error>

#include "economy/config_error.hpp"
#include "economy/config_loader.hpp"
#include "economy/config_rows.hpp"
#include "economy/config_visuals.hpp"

int RunCheckData(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dir(dataDir.empty() ? std::string(MERGELINGS_DATA_DIR) : dataDir);
    std::error_code ec;
    const std::filesystem::path tablesDir =
        std::filesystem::is_directory(dir / "tables", ec) ? dir / "tables" : dir;
    if (!std::filesystem::is_directory(tablesDir, ec)) {
        err << tablesDir.string() << ": there is no such folder\n";
        return 2;
    }
    const ConfigLoad load = LoadConfigTables(tablesDir.string(), DefaultAirlineColors().size());
    if (!load.result.Ok()) {
        for (const ConfigError& e : load.result.errors) err << e.ToString() << '\n';
        err << "data check failed: " << load.result.errors.size() << " problem"
            << (load.result.errors.size() == 1 ? "" : "s") << " in " << tablesDir.string() << '\n';
        return 2;
    }
    const ConfigTables& t = load.tables;
    out << "data OK: " << t.tierConfig.dataArray.size() << " tiers, " << t.monsterConfig.dataArray.size()
        << " monsters, " << t.levelUpConfig.dataArray.size() << " level-up rewards, "
        << t.shopAirlineLvConfig.dataArray.size() << " airline upgrades (" << tablesDir.string() << ")\n";
    return 0;
}
