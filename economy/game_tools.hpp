#pragma once

#include <array>
#include <string_view>

// Small shared routines of the game. The suffix table names the count of thousands in a display text.
class GameTools {
  public:
    static constexpr std::array<std::string_view, 25> thousandToChar = {
        "",   "K",  "M",  "T",  "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii",
        "jj", "kk", "ll", "mm", "nn", "oo", "pp", "qq", "rr", "ss", "tt", "uu"};

    // The suffix for a count of thousands; counts past the table keep its last suffix, so a runaway
    // amount still shows as huge rather than reading outside the table.
    static constexpr std::string_view SuffixOf(int thousand) {
        if (thousand <= 0) return thousandToChar.front();
        if (thousand >= static_cast<int>(thousandToChar.size())) return thousandToChar.back();
        return thousandToChar[static_cast<size_t>(thousand)];
    }
};
