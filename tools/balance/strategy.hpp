#pragma once
#include <optional>
#include <string>
#include <vector>

namespace balance {

// How a simulated player plays. Every strategy merges everything it can, keeps its best monsters in
// battle and buys the cheapest growth; they differ in when they play and what else they take.
struct Strategy {
    std::string name;
    std::string description;
    bool continuous = true;            // plays without pause; else in sessions
    std::vector<double> sessionHours;  // hours of the day a session starts
    double sessionSeconds = 0;
    bool videos = false;  // watches rewarded videos where they pay (offline x2, rubies, boosts)
};

const std::vector<Strategy>& Strategies();
std::optional<Strategy> StrategyNamed(const std::string& name);

}  // namespace balance
