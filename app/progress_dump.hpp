#pragma once

namespace app {

class ScenarioRunner;

// The state dump's balances, progress and prices: "coins", "coin_groups", "rubies", "speed",
// "simple_coins", "progress" and "prices"; the player level, "level", and the bonus shown,
// "level_bonus"; "analytics", the usage events recorded; the first-run guide, "guide"; and what
// the new-monster and career panels show, "new_monster" and "stats".
void AddProgressDumpMembers(ScenarioRunner& runner);

}  // namespace app
