#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "economy/config_error.hpp"
#include "economy/config_rows.hpp"
#include "engine/storage/file_reader.hpp"

// The file of each table in the tables folder.
inline constexpr std::string_view kTierFile = "tier.csv";
inline constexpr std::string_view kMonsterFile = "monster.csv";
inline constexpr std::string_view kLevelUpFile = "level_up.csv";
inline constexpr std::string_view kShopAirlineFile = "shop_airline.csv";
inline constexpr std::string_view kConstantFile = "constant.csv";

// Where the rows of one table came from, so that later checks can point into the file.
struct TableSource {
    std::string file;
    std::vector<int> rowLines;                        // the line of each row, in row order
    std::map<std::string, int, std::less<>> columns;  // column name to its 1-based cell position
    bool clean = false;                               // read without a problem

    int LineOf(size_t row) const { return row < rowLines.size() ? rowLines[row] : 0; }
    int ColumnOf(std::string_view name) const {
        const auto it = columns.find(name);
        return it == columns.end() ? 0 : it->second;
    }
};

struct ConfigSources {
    TableSource tier;
    TableSource monster;
    TableSource levelUp;
    TableSource shopAirline;
    TableSource constant;
};

struct ConfigLoad {
    ConfigTables tables;
    ConfigResult result;
};

// Reads the five tables from a folder and checks them; the shop offers airlineColorCount upgrades.
// Never throws: every problem is one message in the result, and the tables are then not to be used.
ConfigLoad LoadConfigTables(const std::string& tablesDir, size_t airlineColorCount);

// The same, with each table's bytes from `reader` (given the file's name) instead of the folder,
// which then only names the files in the messages.
using TableReader = std::function<engine::FileRead(std::string_view fileName)>;
ConfigLoad LoadConfigTables(const std::string& tablesDir, size_t airlineColorCount,
                            const TableReader& reader);
