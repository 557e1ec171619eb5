#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whole numbers in the display format of the game: decimal, "," between groups of three digits.
namespace number_text {

// Appends n, e.g. -1234567 as "-1,234,567".
void AppendGrouped(std::string& out, int64_t n);

// n followed by a suffix, in one allocation-free step for the short texts of the game.
std::string Grouped(int64_t n, std::string_view suffix);

}  // namespace number_text
