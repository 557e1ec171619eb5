#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/balance/career.hpp"

namespace balance {

// One of the designer's targets, a row of a pace file:
//   strategy,what,value,clock,bound,time
//   greedy,tier,10,play,within,10m
//   idle,tier,36,game,not-before,30d
// `strategy` is a strategy's name or "all"; `what` tier, level, places or slots; `clock` play or
// game; `bound` within (reached no later than the time) or not-before (not reached earlier);
// `time` a number with s, m, h or d. Columns are found by their names; others (notes) are ignored.
struct PaceTarget {
    int line = 0;
    std::string strategy;
    std::string what;
    int value = 0;
    bool playClock = true;
    bool within = true;
    double seconds = 0;
    std::string text;  // the row as the designer wrote it, for messages
};

// The targets of a pace file; nullopt, with every problem as "file:line: what", when it cannot be read.
std::optional<std::vector<PaceTarget>> ReadPaceTargets(const std::string& file, std::string* error);

// Why a career misses the target, or nothing when it meets it (or is not of the target's strategy).
std::optional<std::string> MissedBy(const PaceTarget& target, const CareerResult& career);

// Checks every target against the careers played; false (with the problem) when the file is broken.
bool CheckPace(const std::string& file, const std::vector<CareerResult>& careers,
               std::vector<std::string>& failures, std::string* error);

}  // namespace balance
