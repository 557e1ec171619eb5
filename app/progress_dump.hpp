#pragma once

namespace app {

class ScenarioRunner;

// The state dump's balances, progress and prices: "coins", "coin_groups", "rubies", "speed",
// "simple_coins", "progress" and "prices"; the player level, "level", and the bonus shown,
// "level_bonus"; and "analytics", the usage events recorded.
void AddProgressDumpMembers(ScenarioRunner& runner);

}  // namespace app
