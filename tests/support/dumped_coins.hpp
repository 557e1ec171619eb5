#pragma once
// Coin amounts as the scenario runner's state dump writes them, read back into the game's numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/game_tools.hpp"

namespace testing_support {

// A lap's coins as the dump writes them ("20", "1,500K") back into a number.
inline BigPartNumber ShownAmount(const std::string& text) {
    std::string digits;
    size_t i = 0;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i)
        if (text[i] != ',') digits += text[i];
    const std::string suffix = text.substr(i);
    const auto& table = GameTools::thousandToChar;
    const auto at = std::find(table.begin(), table.end(), suffix);
    EXPECT_NE(at, table.end()) << "no suffix " << suffix;
    return {std::stoi(digits), static_cast<int>(at - table.begin())};
}

// The balance of a dump, from its "coin_groups".
inline BigWholeNumber DumpedCoins(const nlohmann::json& dump) {
    BigWholeNumber::Groups groups{};
    for (size_t i = 0; i < groups.size(); ++i) groups[i] = dump["coin_groups"][i].get<int>();
    return BigWholeNumber(groups);
}

}  // namespace testing_support
