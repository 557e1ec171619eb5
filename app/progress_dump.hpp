#pragma once

namespace app {

class ScenarioRunner;

// The state dump's balances, progress and prices: "coins", "coin_groups", "rubies", "speed",
// "simple_coins", "progress" and "prices"; and "analytics", the usage events recorded.
void AddProgressDumpMembers(ScenarioRunner& runner);

}  // namespace app
