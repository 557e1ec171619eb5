#pragma once
#include <vector>

namespace game {

// The levels whose bonus has not been claimed yet. A level rises the moment it is reached, but its
// bonus is granted only when the player claims it; a game closed or killed in between would lose
// it for good. So each level is kept here from the level-up until its claim, and the levels still
// kept at the next start are offered again, one after another. Stored as a JSON array of level
// numbers, in the order they were reached.
class PendingLevelBonuses {
  public:
    static constexpr const char* KEY = "level_bonus_pending";

    // The kept levels. A damaged text keeps what still reads as a level (2 up to the player's
    // level, each once) and says what it dropped in the log.
    static std::vector<int> Get();
    static void Add(int level);
    static void Remove(int level);
};

}  // namespace game
