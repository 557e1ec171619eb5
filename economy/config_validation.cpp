#include "economy/config_validation.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The monster the first-run guide sells, twice, to a player who has only tier 1.
constexpr int32_t kGuideMonsterId = 10;
// Amounts are added to whole numbers of 15 groups, so a count of thousands stays in 0..14.
constexpr int32_t kMaxThousand = 14;
// Mul computes in floats and keeps results in 32 bits.
constexpr double kProductLimit = 2147483648.0;  // 2^31
// Earnings per second are coins per lap x speed / 28: a lap is 28 units of road.
constexpr float kLapLength = 28.0f;
// Stored prices keep up to six digits after their first rise.
constexpr int32_t kLargestStoredValue = 999999;

std::string Num(int64_t v) {
    return std::to_string(v);
}

// Reports problems at rows and cells of one table.
class TableCheck {
  public:
    TableCheck(const TableSource& source, ConfigResult& result) : source_(source), result_(result) {}

    void At(size_t row, std::string_view column, const std::string& message) {
        result_.Add(source_.file, source_.LineOf(row), source_.ColumnOf(column), message);
    }
    int LineOf(size_t row) const { return source_.LineOf(row); }
    // Problems of the table as a whole point at its header.
    void AtHeader(std::string_view column, const std::string& message) {
        result_.Add(source_.file, 1, source_.ColumnOf(column), message);
    }

    void NotNegative(size_t row, std::string_view column, int64_t value) {
        if (value < 0) At(row, column, std::string(column) + " must not be negative, found " + Num(value));
    }
    void Thousand(size_t row, std::string_view column, int32_t value) {
        if (value < 0 || value > kMaxThousand) {
            At(row, column,
               std::string(column) + " must be from 0 to " + Num(kMaxThousand) + ", found " + Num(value));
        }
    }
    // value x factor as Mul computes it, in floats.
    void Product(size_t row, std::string_view column, int32_t value, float factor, const std::string& what) {
        if (static_cast<double>(static_cast<float>(value) * factor) >= kProductLimit) {
            At(row, column,
               std::string(column) + " " + Num(value) + " times " + what +
                   " reaches 2^31; use fewer digits and a larger count of thousands");
        }
    }

  private:
    const TableSource& source_;
    ConfigResult& result_;
};

void CheckTiers(const std::vector<TierConfigData>& rows, const ConstantConfigData* constants,
                TableCheck check) {
    if (rows.empty()) check.AtHeader("tier", "there are no tier rows; the game needs at least tier 1");
    const float largestAirline = Const::AIRLINE_INCREASE_PERCENT.back();
    bool misnumbered = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TierConfigData& r = rows[i];
        const auto expected = static_cast<int32_t>(i) + 1;
        // Once the numbering is off every later row is too; the first place is the one to mend.
        if (r.tier != expected && !misnumbered) {
            misnumbered = true;
            check.At(i, "tier",
                     "tier " + Num(expected) +
                         " was expected here (rows are tiers 1, 2, 3 ... in order), found " + Num(r.tier));
        }
        check.NotNegative(i, "price", r.price);
        check.Thousand(i, "pricethousand", r.pricethousand);
        if (!(r.speed > 0.0f))
            check.At(i, "speed", "speed must be above 0, found " + std::to_string(r.speed));
        check.NotNegative(i, "earning", r.earning);
        check.Thousand(i, "earningthousand", r.earningthousand);
        check.NotNegative(i, "gemprice", r.gemprice);
        check.Product(i, "earning", r.earning, r.speed / kLapLength, "speed / 28 (earnings per second)");
        check.Product(i, "earning", r.earning, largestAirline, "the largest airline factor");
        if (constants != nullptr) {
            check.Product(i, "price", r.price, constants->plancoinpriceincreaserate + 1.0f,
                          "the price growth");
        }
    }
}

void CheckMonsters(const std::vector<MonsterConfigData>& rows, const std::vector<TierConfigData>* tiers,
                   const TableSource& tierSource, TableCheck check, ConfigResult& result) {
    std::map<int32_t, size_t> firstRowOfId;
    std::map<int32_t, size_t> monstersOfTier;
    for (size_t i = 0; i < rows.size(); ++i) {
        const MonsterConfigData& m = rows[i];
        if (m.id < 1) check.At(i, "id", "monster id must be 1 or more, found " + Num(m.id));
        const auto [first, added] = firstRowOfId.emplace(m.id, i);
        if (!added && m.id >= 1) {
            check.At(
                i, "id",
                "monster id " + Num(m.id) + " is already used on line " + Num(check.LineOf(first->second)));
        }
        if (tiers != nullptr && (m.tier < 1 || m.tier > static_cast<int32_t>(tiers->size()))) {
            check.At(i, "tier",
                     "tier " + Num(m.tier) + " does not exist; the tier table has tiers 1 to " +
                         Num(tiers->size()));
        }
        ++monstersOfTier[m.tier];
    }
    const auto guide = firstRowOfId.find(kGuideMonsterId);
    if (guide == firstRowOfId.end()) {
        check.AtHeader("id", "monster id 10 is missing; the first-run guide sells it");
    } else if (rows[guide->second].tier != 1) {
        check.At(guide->second, "tier",
                 "monster 10 must be of tier 1, since the first-run guide sells it; found tier " +
                     Num(rows[guide->second].tier));
    }
    if (tiers == nullptr) return;
    TableCheck tierCheck(tierSource, result);
    for (size_t i = 0; i < tiers->size(); ++i) {
        const auto tier = static_cast<int32_t>(i) + 1;
        if (monstersOfTier.count(tier) == 0)
            tierCheck.At(i, "tier", "tier " + Num(tier) + " has no monster in monster.csv");
    }
}

void CheckLevelUps(const std::vector<LevelUpConfigData>& rows, TableCheck check) {
    bool misnumbered = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto expected = static_cast<int32_t>(i) + 2;
        if (rows[i].nextlv != expected && !misnumbered) {
            misnumbered = true;
            check.At(i, "nextlv",
                     "level " + Num(expected) +
                         " was expected here (rows are the rewards for levels 2, 3, 4 ... in order), found " +
                         Num(rows[i].nextlv));
        }
        check.NotNegative(i, "bonusvalue", rows[i].bonusvalue);
    }
}

void CheckAirlines(const std::vector<ShopAirlineLvConfigData>& rows, size_t airlineColorCount,
                   TableCheck check) {
    const size_t mostUpgrades = Const::AIRLINE_INCREASE_PERCENT.size() - 1;
    if (airlineColorCount > mostUpgrades) {
        check.AtHeader("", "the shop is set to offer " + Num(airlineColorCount) +
                               " airline upgrades, but the earnings factors allow at most " +
                               Num(mostUpgrades));
    }
    if (rows.size() < airlineColorCount) {
        check.AtHeader("", "the shop offers " + Num(airlineColorCount) +
                               " airline upgrades (one per airline colour) but "
                               "the table has only " +
                               Num(rows.size()) + " rows");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const ShopAirlineLvConfigData& r = rows[i];
        check.NotNegative(i, "pricevalue", r.pricevalue);
        // A negative count of thousands marks a ruby price.
        if (r.pricethousand >= 0) check.Thousand(i, "pricethousand", r.pricethousand);
        if (!(r.airlineincreaserate > 0.0f)) {
            check.At(i, "airlineincreaserate",
                     "airlineincreaserate must be above 0, found " + std::to_string(r.airlineincreaserate));
        }
    }
}

void CheckConstants(const std::vector<ConstantConfigData>& rows, TableCheck check) {
    if (rows.empty()) {
        check.AtHeader("", "there is no row; the first row holds the game's constants");
        return;
    }
    const ConstantConfigData& c = rows.front();
    check.NotNegative(0, "offlineearningpercentage", c.offlineearningpercentage);
    if (!(c.plancoinpriceincreaserate >= 0.0f)) {
        check.At(0, "plancoinpriceincreaserate",
                 "plancoinpriceincreaserate must not be negative, found " +
                     std::to_string(c.plancoinpriceincreaserate));
    }
    if (static_cast<double>(static_cast<float>(kLargestStoredValue) * (c.plancoinpriceincreaserate + 1.0f)) >=
        kProductLimit) {
        check.At(0, "plancoinpriceincreaserate",
                 "plancoinpriceincreaserate " + std::to_string(c.plancoinpriceincreaserate) +
                     " is too large: a stored price of six digits times 1 + the rate would reach 2^31");
    }
    check.NotNegative(0, "adrewardgem", c.adrewardgem);
    check.NotNegative(0, "multipleofflineearningprice", c.multipleofflineearningprice);
    check.NotNegative(0, "doublespeedprice", c.doublespeedprice);
}

}  // namespace

void ValidateConfigTables(const ConfigTables& tables, const ConfigSources& sources, size_t airlineColorCount,
                          ConfigResult& result) {
    const auto& tierRows = tables.tierConfig.dataArray;
    const auto& constantRows = tables.constantConfig.dataArray;
    const bool constantsUsable = sources.constant.clean && !constantRows.empty();
    if (sources.constant.clean) CheckConstants(constantRows, TableCheck(sources.constant, result));
    if (sources.tier.clean) {
        CheckTiers(tierRows, constantsUsable ? &constantRows.front() : nullptr,
                   TableCheck(sources.tier, result));
    }
    if (sources.monster.clean) {
        CheckMonsters(tables.monsterConfig.dataArray, sources.tier.clean ? &tierRows : nullptr, sources.tier,
                      TableCheck(sources.monster, result), result);
    }
    if (sources.levelUp.clean)
        CheckLevelUps(tables.levelUpConfig.dataArray, TableCheck(sources.levelUp, result));
    if (sources.shopAirline.clean) {
        CheckAirlines(tables.shopAirlineLvConfig.dataArray, airlineColorCount,
                      TableCheck(sources.shopAirline, result));
    }
}
