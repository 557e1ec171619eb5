#pragma once
#include "economy/big_whole_number.hpp"
#include "game/actions/player_action.hpp"
#include "game/panels/level_up_bonus.hpp"

namespace game {

// The offline earnings taken: as offered (claim), tripled for rubies, or doubled after a video
// (WatchAdvert first). The kept offer goes in the same commit as the coins, so that a game ended at
// any moment pays it once or not at all.
struct TakeOfflineEarning {
    BigWholeNumber coins;
    int rubies = 0;  // the triple's price
    Verdict Check() const;
    void Run() const;
};

// What the bonus of `level` adds to what the player owns: a battle slot's and a parking place's
// count, the rubies and the coins, and the bonus taken off those waiting. The home scene spawns the
// slot and the place (ClaimLevelBonus); the career simulator claims through this alone.
void GrantLevelBonus(int level, const LevelUpBonus::Reward& reward);

// The bonus of a level reached: a battle slot or a parking place more, rubies, coins, as its row
// says. It is granted once, whenever the game ends.
struct ClaimLevelBonus {
    int level = 0;
    LevelUpBonus::Reward reward;  // as the panel showed it
    Verdict Check() const;
    void Run() const;
};

}  // namespace game
