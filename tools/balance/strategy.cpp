#include "tools/balance/strategy.hpp"

namespace balance {

const std::vector<Strategy>& Strategies() {
    // Three sessions a day, at breakfast, lunch and in the evening: the rhythm of an idle game.
    static const std::vector<Strategy> kAll = {
        {"greedy",
         "plays without pause, always buys the cheapest growth and merges everything",
         true,
         {},
         0,
         false},
        {"idle",
         "plays 10 minutes three times a day and takes the offline earnings",
         false,
         {8, 13, 20},
         600,
         false},
        {"patient",
         "plays as idle does, and also takes every rewarded video and boost that pays",
         false,
         {8, 13, 20},
         600,
         true},
    };
    return kAll;
}

std::optional<Strategy> StrategyNamed(const std::string& name) {
    for (const Strategy& s : Strategies())
        if (s.name == name) return s;
    return std::nullopt;
}

}  // namespace balance
