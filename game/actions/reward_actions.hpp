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

// The bonus of a level reached: a battle slot or a parking place more, rubies, coins, as its row
// says. It is granted once, whenever the game ends.
struct ClaimLevelBonus {
    int level = 0;
    LevelUpBonus::Reward reward;  // as the panel showed it
    Verdict Check() const;
    void Run() const;
};

}  // namespace game
