// One balancing table read from any text, beside the other four shipped ones. Whatever the text,
// the load ends in tables the game can use or in one-line problems naming the file, never in a
// crash; tables that pass are then asked what the game asks of them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "economy/big_part_number.hpp"
#include "economy/config_loader.hpp"
#include "economy/config_visuals.hpp"
#include "economy/economy_services.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/log.hpp"
#include "engine/storage/file_reader.hpp"
#include "tests/fuzz/fuzz_support.hpp"

// The table file this harness feeds; each table's harness names its own (table_name.cpp).
extern const char* const kFuzzedTable;

using Quorlan::Utils;

namespace {

const std::filesystem::path kTables = std::filesystem::path(MERGELINGS_DATA_DIR) / "tables";

const std::map<std::string, engine::FileRead, std::less<>>& ShippedTables() {
    static const auto* tables = [] {
        auto* out = new std::map<std::string, engine::FileRead, std::less<>>;
        for (std::string_view name : {kTierFile, kMonsterFile, kLevelUpFile, kShopAirlineFile, kConstantFile})
            (*out)[std::string(name)] = engine::ReadWholeFile(kTables / name);
        return out;
    }();
    return *tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::SetLogLevel("off"), true);
    (void)quiet;
    const std::string_view text = fuzz::AsText(data, size);
    ConfigLoad load =
        LoadConfigTables(kTables.string(), DefaultAirlineColors().size(), [&](std::string_view file) {
            if (file == kFuzzedTable) return engine::FileRead{.bytes = std::string(text)};
            return ShippedTables().find(file)->second;
        });
    for (const ConfigError& e : load.result.errors) {
        if (!fuzz::OneLine(e.ToString())) fuzz::Fail("a table problem is one line", e.ToString());
    }
    if (!load.result.Ok()) return 0;

    // What the board and the shop ask of the tables: rows, monsters, earnings and prices, each
    // price raised a few times as purchases raise it.
    GameConfigs configs(std::move(load.tables));
    configs.SetSeed(7);
    for (int tier = 0; tier <= configs.MaxTier() + 1; ++tier) {
        configs.GetTierData(tier);
        configs.GetRandomMonterByTier(tier);
        configs.GetEarningPerSec(tier).ToString();
        for (int purchase = 0; purchase < 3; ++purchase) Utils::RaisePrice(tier);
        Utils::GetPrice(tier).ToString();
        // The prices live in the store; the next input starts from the table's own.
        EconomyServices::Obscured().DeleteKey(Utils::PriceValueKey(tier));
        EconomyServices::Obscured().DeleteKey(Utils::PriceThousandKey(tier));
    }
    for (const ShopAirlineLvConfigData& row : configs.shopAirlineLvConfig.dataArray)
        BigPartNumber(row.pricevalue, row.pricethousand).ToString();
    return 0;
}
