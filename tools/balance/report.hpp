#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/balance/career.hpp"

namespace balance {

// "45s", "6m 10s", "3h 25m", "2d 4h".
std::string FormatDuration(double seconds);

// The first arrivals side by side, one column pair (game time, play time) per career, then the
// coins, rubies, tier and level of each career at a few moments of game time.
void PrintTable(std::ostream& out, const std::vector<CareerResult>& careers);

// One line per career: how far it got, in how much play; the careers of a compared data folder
// (the second set) follow under "compared:", and the count is of every career played.
void PrintSummary(std::ostream& out, const std::vector<std::vector<CareerResult>>& sets, double seconds);

// milestones.csv and samples.csv in `dir`, the numbers the plots are drawn from.
void WriteCsv(const std::filesystem::path& dir, const std::vector<CareerResult>& careers);

}  // namespace balance
