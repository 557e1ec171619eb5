#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The rows of the five balancing tables (data/tables/*.csv), one plain record per row. Each field is
// also reachable through a property named with a capital first letter; the enumeration columns'
// properties are written in capitals.

enum class PriceUnit : int32_t { Gold = 0, Gem = 1 };

enum class BonusType : int32_t { Coin = 0, Ruby = 1, Park_Airline = 2, Park_Airline_Ruby = 3 };

// One row per tier; row i is tier i + 1, and the row count is the highest tier.
struct TierConfigData {
    int32_t tier = 0;
    int32_t price = 0;  // starting coin price: value and count of thousands
    int32_t pricethousand = 0;
    PriceUnit priceunit = PriceUnit::Gold;  // kept for the designers; the game does not read it
    float speed = 0.0f;                     // along the road, units per second
    int32_t earning = 0;                    // coins per lap: value and count of thousands
    int32_t earningthousand = 0;
    int32_t gemprice = 0;  // starting ruby price, while rubies buy this tier

    int32_t Tier() const { return tier; }
    int32_t Price() const { return price; }
    int32_t Pricethousand() const { return pricethousand; }
    PriceUnit PRICEUNIT() const { return priceunit; }
    float Speed() const { return speed; }
    int32_t Earning() const { return earning; }
    int32_t Earningthousand() const { return earningthousand; }
    int32_t Gemprice() const { return gemprice; }
};

// One row per monster kind; the first monster of a tier in table order is the tier's face.
struct MonsterConfigData {
    int32_t id = 0;  // picture "Monsters/" + id; saved boards store monsters by id
    std::string name;
    int32_t tier = 0;

    int32_t Id() const { return id; }
    const std::string& Name() const { return name; }
    int32_t Tier() const { return tier; }
};

// Row i is the reward for reaching player level i + 2.
struct LevelUpConfigData {
    int32_t nextlv = 0;  // the level the row rewards; rows are found by position
    BonusType bonustype = BonusType::Coin;
    int32_t bonusvalue = 0;     // coins for Coin, rubies for Ruby and Park_Airline_Ruby
    bool bonusairline = false;  // also one more parking place

    int32_t Nextlv() const { return nextlv; }
    BonusType BONUSTYPE() const { return bonustype; }
    int32_t Bonusvalue() const { return bonusvalue; }
    bool Bonusairline() const { return bonusairline; }
};

// Row i raises the airline level from i + 1 to i + 2.
struct ShopAirlineLvConfigData {
    int32_t id = 0;
    int32_t pricevalue = 0;            // coin price value, or rubies when pricethousand is negative
    int32_t pricethousand = 0;         // negative: a ruby price
    float airlineincreaserate = 1.0f;  // shown in the shop as rate x 100 - 100 percent

    int32_t Id() const { return id; }
    int32_t Pricevalue() const { return pricevalue; }
    int32_t Pricethousand() const { return pricethousand; }
    float Airlineincreaserate() const { return airlineincreaserate; }
};

// Only the first row is used.
struct ConstantConfigData {
    int32_t maxparkslot = 0;
    int32_t offlineearningpercentage = 0;    // percent of the earnings per second paid per second away
    float plancoinpriceincreaserate = 0.0f;  // a coin purchase multiplies its tier's price by 1 + this
    int32_t adrewardgem = 0;
    int32_t multipleofflineearningprice = 0;  // rubies to triple the offline earnings
    int32_t doublespeedprice = 0;             // rubies for one x2 speed boost
    int32_t freeupgradeprice = 0;

    int32_t Maxparkslot() const { return maxparkslot; }
    int32_t Offlineearningpercentage() const { return offlineearningpercentage; }
    float Plancoinpriceincreaserate() const { return plancoinpriceincreaserate; }
    int32_t Adrewardgem() const { return adrewardgem; }
    int32_t Multipleofflineearningprice() const { return multipleofflineearningprice; }
    int32_t Doublespeedprice() const { return doublespeedprice; }
    int32_t Freeupgradeprice() const { return freeupgradeprice; }
};

// A table asset: the rows in sheet order, and where the designers keep the sheet.
template <class Row>
struct ConfigTable {
    std::string SheetName;
    std::string WorksheetName;
    std::vector<Row> dataArray;
};

using TierConfig = ConfigTable<TierConfigData>;
using MonsterConfig = ConfigTable<MonsterConfigData>;
using LevelUpConfig = ConfigTable<LevelUpConfigData>;
using ShopAirlineLvConfig = ConfigTable<ShopAirlineLvConfigData>;
using ConstantConfig = ConfigTable<ConstantConfigData>;

// The five tables together, as loaded from one folder.
struct ConfigTables {
    TierConfig tierConfig;
    MonsterConfig monsterConfig;
    LevelUpConfig levelUpConfig;
    ShopAirlineLvConfig shopAirlineLvConfig;
    ConstantConfig constantConfig;
};

class Const {
  public:
    // Earnings factor by airline level - 1: every lap's coins and the shown earning rates.
    static constexpr std::array<float, 6> AIRLINE_INCREASE_PERCENT = {1.0f, 1.1f, 1.2f, 1.5f, 2.0f, 3.0f};
};
