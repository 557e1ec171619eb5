#pragma once

namespace app {

class ScenarioRunner;

// The state dump's balances, progress and prices: "coins", "coin_groups", "rubies", "speed",
// "simple_coins", "progress", "prices"; and the first-run guide, "guide".
void AddProgressDumpMembers(ScenarioRunner& runner);

}  // namespace app
