#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/balance/strategy.hpp"

namespace balance {

// One data folder's careers, as WriteCsv left them in `csvDir`.
struct PlotSet {
    std::string label;  // beside each strategy's name in the legend; empty for a single set
    std::string tablesDir;
    std::filesystem::path csvDir;
};

// The gnuplot script that draws tiers.png, coins.png and levels.png into `outDir`, one line per
// strategy and set; the coin axes reach the thousandfold above `topCoins`, the most plotted.
std::string PlotScript(const std::filesystem::path& outDir, const std::vector<PlotSet>& sets,
                       const std::vector<Strategy>& strategies, double topCoins);

// Runs gnuplot on that script; false, with the reason, when it cannot.
bool DrawPlots(const std::filesystem::path& outDir, const std::vector<PlotSet>& sets,
               const std::vector<Strategy>& strategies, double topCoins, std::string* error);

// The label of the coin axes' tic at 1000^thousands: the amount as the coin label writes it
// ("1", "1,000", "1,000K").
std::string CoinTicLabel(int thousands);

}  // namespace balance
