/*
 * Holds the balancing tables of a run and answers lookups on them. Both constructors claim the
 * shared instance and pass their tables to TakeTables, which moves them in and builds the maps by
 * tier and by monster id. Lookups read from these: a tier without data gets an empty result, and
 * earnings are computed on first request and then kept.
 */
#include "economy/game_configs.hpp"

#include <utility>

#include "economy/config_loader.hpp"
#include "engine/runtime/single_instance.hpp"

GameConfigs* GameConfigs::intance = nullptr;

namespace {

// Static objects, because the lookups return references that must outlive the call.
const TierConfigData kNoTier{};
const MonsterConfigData kNoMonster{};

// A uniform pick from 0..count-1 by rejection, so that it is unbiased and does not depend on how a
// standard library implements its distributions.
uint32_t Draw(std::mt19937& random, uint32_t count) {
    // With count 3 the span is 2^32 and the limit 4294967295, so only the topmost draw is thrown
    // away and each remainder is equally likely. A count of 0 would divide by zero; the caller
    // rules it out by checking for an empty list.
    const uint64_t span = uint64_t{std::mt19937::max()} + 1;
    const uint64_t limit = span - span % count;
    uint64_t x = 0;
    do {
        x = random();
    } while (x >= limit);
    return static_cast<uint32_t>(x % count);
}

}  // namespace

GameConfigs::GameConfigs(const std::string& tablesDir) {
    engine::ClaimInstance(intance, this);
    ConfigLoad load = LoadConfigTables(tablesDir, airlineColors.size());
    loadResult = std::move(load.result);
    if (loadResult.Ok()) TakeTables(std::move(load.tables));
}

GameConfigs::GameConfigs(ConfigTables tables) {
    engine::ClaimInstance(intance, this);
    TakeTables(std::move(tables));
}

GameConfigs::~GameConfigs() {
    engine::ReleaseInstance(intance, this);
}

std::string GameConfigs::DefaultTablesDir() {
    return std::string(MERGELINGS_DATA_DIR) + "/tables";
}

void GameConfigs::TakeTables(ConfigTables tables) {
    monsterConfig = std::move(tables.monsterConfig);
    tierConfig = std::move(tables.tierConfig);
    levelUpConfig = std::move(tables.levelUpConfig);
    constantConfig = std::move(tables.constantConfig);
    shopAirlineLvConfig = std::move(tables.shopAirlineLvConfig);
    for (const MonsterConfigData& m : monsterConfig.dataArray) {
        // Both maps hold copies of the row. If two rows shared an id, the later one would win in
        // the second map.
        tierToMonsterData[m.tier].push_back(m);
        monsterIdToMonsterData[m.id] = m;
    }
    if (!constantConfig.dataArray.empty()) constantConfigData = constantConfig.dataArray.front();
}

const TierConfigData& GameConfigs::GetTierData(int tier) const {
    if (tier < 1 || tier > MaxTier()) return kNoTier;
    return tierConfig.dataArray[static_cast<size_t>(tier - 1)];
}

const MonsterConfigData& GameConfigs::GetRandomMonterByTier(int tier) {
    const auto it = tierToMonsterData.find(tier);
    if (it == tierToMonsterData.end() || it->second.empty()) return kNoMonster;
    const std::vector<MonsterConfigData>& monsters = it->second;
    return monsters[Draw(random, static_cast<uint32_t>(monsters.size()))];
}

BigPartNumber GameConfigs::GetEarningPerSec(int tier) {
    const auto cached = tierToEarningPerSec.find(tier);
    if (cached != tierToEarningPerSec.end()) return cached->second;
    if (tier < 1 || tier > MaxTier()) return {};
    const TierConfigData& row = GetTierData(tier);
    // The float divisor keeps the fraction: a speed of 14 gives a factor of 0.5.
    const BigPartNumber perSec = BigPartNumber(row.earning, row.earningthousand).Mul(row.speed / 28.0f);
    tierToEarningPerSec.emplace(tier, perSec);
    return perSec;
}
