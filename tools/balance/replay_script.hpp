#pragma once
#include <string>
#include <vector>

#include "tools/balance/career.hpp"

namespace balance {

struct ReplayOptions {
    double until = 2 * 3600;  // seconds of game time replayed
    double every = 600;       // the moments of the checks (and dumps): every 10 minutes of game time
    std::string dumpDir;  // where the state is dumped at each check (dump-<seconds>.json); none when empty
    unsigned seed = 1;    // the career's seed, which the script sets for the game's random faces
    // The coins in hand are expected within this share of the coins the career had earned by then.
    double coinTolerance = 0.01;
};

// A scenario script (docs/scenarios.md) in which the headless game plays what a career did, at the
// same moments of game time, up to `until` seconds. At every check, when the career was played with
// those moments as its checkpoints (ReplayDumpTimes), it expects the game's coins, highest tier and
// level to be the career's (the coins within the tolerance, written as bounds on their highest
// groups of three digits), and dumps the state when asked to; one lap after each tier's first
// arrival it expects the game to have reached that tier too. Careers that leave the game (the
// sessions of idle and patient) or watch videos are not replayed: std::invalid_argument.
std::string ReplayScript(const CareerResult& career, const std::string& tablesDir,
                         const ReplayOptions& options);

// The moments ReplayScript checks at.
std::vector<double> ReplayDumpTimes(double until, double dumpEvery);

// The `expect` lines that hold when the coin balance lies between `low` and `high` (they may hold a
// little beyond, never within fail): bounds on the balance's highest nonzero groups of three digits.
std::vector<std::string> CoinExpects(double low, double high);

}  // namespace balance
