#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/big_part_number.hpp"
#include "economy/config_error.hpp"
#include "economy/config_rows.hpp"
#include "economy/config_visuals.hpp"

// The balancing tables and the lookups the game asks of them, for the whole run. The first one made
// becomes GameConfigs::intance until it is destroyed; a later copy leaves the instance alone.
//
// Loading never throws: if the tables are broken, LoadResult() lists every problem, the tables stay
// empty, and the game must not start (it exits with status 2 before writing anything).
class GameConfigs {
  public:
    static GameConfigs* intance;

    // Loads the five tables from a folder (by default the shipped data/tables).
    explicit GameConfigs(const std::string& tablesDir = DefaultTablesDir());
    // Takes tables that are already in memory, trusted as they are (tests and tools).
    explicit GameConfigs(ConfigTables tables);
    ~GameConfigs();
    GameConfigs(const GameConfigs&) = delete;
    GameConfigs& operator=(const GameConfigs&) = delete;

    static std::string DefaultTablesDir();

    bool IsLoaded() const { return loadResult.Ok(); }
    const ConfigResult& LoadResult() const { return loadResult; }

    // Row tier - 1 of the tier table. Tiers outside the table give an empty row (tier 0).
    const TierConfigData& GetTierData(int tier) const;
    // A monster of the tier, each equally likely; a tier without monsters gives an empty row (id 0).
    const MonsterConfigData& GetRandomMonterByTier(int tier);
    // Coins per lap x speed / 28 for one monster of the tier, before boost and airline factors; kept
    // after the first request.
    BigPartNumber GetEarningPerSec(int tier);

    // Makes GetRandomMonterByTier repeat the same picks: the headless runner's --seed.
    void SetSeed(uint32_t seed) { random.seed(seed); }

    // The highest tier: the number of tier rows.
    int MaxTier() const { return static_cast<int>(tierConfig.dataArray.size()); }
    // The tier badge background: blue below tier 10, yellow from 10 on (board, shop, stats alike).
    const std::string& TierBadgeSprite(int tier) const { return tier < 10 ? blueLvBg : yellowLvBg; }

    MonsterConfig monsterConfig;
    TierConfig tierConfig;
    LevelUpConfig levelUpConfig;
    ConstantConfig constantConfig;
    ConstantConfigData constantConfigData;  // the first row of constantConfig
    ShopAirlineLvConfig shopAirlineLvConfig;

    std::string blueLvBg = "Badges/blue";
    std::string yellowLvBg = "Badges/yellow";
    std::vector<Color32> airlineColors = DefaultAirlineColors();  // one per upgrade the shop offers
    EffectConfig bossDisappearFx = DefaultBossDisappearFx();

    std::map<int, std::vector<MonsterConfigData>> tierToMonsterData;  // in table order; entry 0 is the face
    std::map<int, BigPartNumber> tierToEarningPerSec;
    std::unordered_map<int, MonsterConfigData> monsterIdToMonsterData;

  private:
    void TakeTables(ConfigTables tables);

    ConfigResult loadResult;
    // mt19937 gives the same numbers on every platform; the draw below maps them the same way too.
    std::mt19937 random{std::random_device{}()};
};
