#include "economy/config_validation.hpp"

#include <map>
#include <sstream>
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
// Coin amounts compare by their two highest groups of three digits, so a coin price keeps to six
// digits; stored prices keep to six after every rise too.
constexpr int32_t kLargestCoinPrice = 999999;
// The offline panel pays this percent of the earning rate for every second away: 100 pays as much
// as playing.
constexpr int32_t kMostOfflinePercent = 100;

std::string Num(int64_t v) {
    return std::to_string(v);
}

// A rate as a designer writes it: 1.5, not 1.500000.
std::string Rate(float v) {
    std::ostringstream text;
    text << v;
    return text.str();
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
    // A coin price is paid with big-number arithmetic: at least 1 (rises multiply it, so 0 stays free
    // for ever) and at most six digits (beyond, it would sell for less than it says).
    void CoinPrice(size_t row, std::string_view column, int32_t value) {
        if (value == 0) {
            At(row, column,
               std::string(column) +
                   " must be 1 or more, found 0: a coin price of 0 stays 0 after every rise, a purchase "
                   "free for ever");
        } else if (value > kLargestCoinPrice) {
            At(row, column,
               std::string(column) + " must have at most six digits, found " + Num(value) +
                   ": coin amounts compare by their two highest groups of three digits, so it would sell "
                   "for less than it says; use fewer digits and a larger count of thousands");
        }
        NotNegative(row, column, value);
    }
    void RubyPrice(size_t row, std::string_view column, int32_t value) {
        if (value == 0) {
            At(row, column,
               std::string(column) + " must be 1 or more, found 0: a ruby price of 0 gives it away");
        }
        NotNegative(row, column, value);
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

void CheckTiers(const std::vector<TierConfigData>& rows, TableCheck check) {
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
        check.CoinPrice(i, "price", r.price);
        check.Thousand(i, "pricethousand", r.pricethousand);
        if (!(r.speed > 0.0f))
            check.At(i, "speed", "speed must be above 0, found " + std::to_string(r.speed));
        check.NotNegative(i, "earning", r.earning);
        check.Thousand(i, "earningthousand", r.earningthousand);
        // Tier 1 is always bought with coins, so its ruby price is never asked.
        if (i == 0) {
            check.NotNegative(i, "gemprice", r.gemprice);
        } else {
            check.RubyPrice(i, "gemprice", r.gemprice);
        }
        check.Product(i, "earning", r.earning, r.speed / kLapLength, "speed / 28 (earnings per second)");
        check.Product(i, "earning", r.earning, largestAirline, "the largest airline factor");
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
    const float largestFactor = Const::AIRLINE_INCREASE_PERCENT.back();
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
    std::map<int32_t, size_t> firstRowOfId;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ShopAirlineLvConfigData& r = rows[i];
        // Each row is one upgrade of its own: two rows of one id are a row copied and not renamed.
        if (const auto [first, added] = firstRowOfId.emplace(r.id, i); !added) {
            check.At(
                i, "id",
                "airline id " + Num(r.id) + " is already used on line " + Num(check.LineOf(first->second)));
        }
        // A negative count of thousands marks a ruby price.
        if (r.pricethousand >= 0) {
            check.CoinPrice(i, "pricevalue", r.pricevalue);
            check.Thousand(i, "pricethousand", r.pricethousand);
        } else {
            check.RubyPrice(i, "pricevalue", r.pricevalue);
        }
        // The shop shows the rate as "increase (rate x 100 - 100)%" of the level the row reaches;
        // the game pays factors of at most the largest one, so a larger rate promises what it never pays.
        if (!(r.airlineincreaserate > 1.0f && r.airlineincreaserate <= largestFactor)) {
            check.At(i, "airlineincreaserate",
                     "airlineincreaserate must be above 1 and at most " + Rate(largestFactor) + ", found " +
                         Rate(r.airlineincreaserate) +
                         ": the shop shows it as an increase of rate x 100 - 100 %" +
                         " and the game's earnings factors run from 1 to " + Rate(largestFactor));
        }
    }
}

void CheckConstants(const std::vector<ConstantConfigData>& rows, TableCheck check) {
    if (rows.empty()) {
        check.AtHeader("", "there is no row; the first row holds the game's constants");
        return;
    }
    // The game reads the first row only: a second one would look like a setting and change nothing.
    if (rows.size() > 1) {
        check.At(
            1, "",
            "constant.csv has " + Num(rows.size()) +
                " rows, but the game's constants are one row: the rows after the first would be ignored");
    }
    const ConstantConfigData& c = rows.front();
    if (c.offlineearningpercentage < 1 || c.offlineearningpercentage > kMostOfflinePercent) {
        check.At(0, "offlineearningpercentage",
                 "offlineearningpercentage must be from 1 to " + Num(kMostOfflinePercent) + ", found " +
                     Num(c.offlineearningpercentage) +
                     ": it is the percent of the earning rate paid for each second away; 0 offers a "
                     "panel of no coins, above 100 pays more than playing");
    }
    if (!(c.plancoinpriceincreaserate >= 0.0f)) {
        check.At(0, "plancoinpriceincreaserate",
                 "plancoinpriceincreaserate must not be negative, found " +
                     std::to_string(c.plancoinpriceincreaserate));
    }
    if (static_cast<double>(static_cast<float>(kLargestCoinPrice) * (c.plancoinpriceincreaserate + 1.0f)) >=
        kProductLimit) {
        check.At(0, "plancoinpriceincreaserate",
                 "plancoinpriceincreaserate " + std::to_string(c.plancoinpriceincreaserate) +
                     " is too large: a stored price of six digits times 1 + the rate would reach 2^31");
    }
    check.NotNegative(0, "adrewardgem", c.adrewardgem);
    check.RubyPrice(0, "multipleofflineearningprice", c.multipleofflineearningprice);
    check.RubyPrice(0, "doublespeedprice", c.doublespeedprice);
}

}  // namespace

void ValidateConfigTables(const ConfigTables& tables, const ConfigSources& sources, size_t airlineColorCount,
                          ConfigResult& result) {
    const auto& tierRows = tables.tierConfig.dataArray;
    if (sources.constant.clean)
        CheckConstants(tables.constantConfig.dataArray, TableCheck(sources.constant, result));
    if (sources.tier.clean) CheckTiers(tierRows, TableCheck(sources.tier, result));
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
