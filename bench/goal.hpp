#pragma once
#include <cstdio>
#include <string>

namespace bench {

// One goal of a benchmark, as a line that bench/run-all gathers into its table:
// "goal NAME VALUE OP TARGET met|MISSED", OP being "<=" or ">=".
inline bool PrintGoal(const std::string& name, double value, const std::string& op, double target) {
    const bool met = op == "<=" ? value <= target : value >= target;
    std::printf("goal %s %.3f %s %.3f %s\n", name.c_str(), value, op.c_str(), target, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

}  // namespace bench
