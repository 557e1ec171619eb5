#pragma once
#include <string>
#include <vector>

#include "tools/balance/career.hpp"

namespace balance {

// A scenario script (docs/scenarios.md) in which the headless game plays what a career did, at the
// same moments of game time, up to `until` seconds. It dumps the state into dumpDir every
// `dumpEvery` seconds (dump-<seconds>.json), and one lap after each tier's first arrival it expects
// the game to have reached that tier too. Careers that leave the game (the sessions of idle and
// patient) or watch videos are not replayed: std::invalid_argument.
std::string ReplayScript(const CareerResult& career, const std::string& tablesDir, double until,
                         double dumpEvery, const std::string& dumpDir);

// The moments ReplayScript dumps at.
std::vector<double> ReplayDumpTimes(double until, double dumpEvery);

}  // namespace balance
