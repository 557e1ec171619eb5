#pragma once
#include "economy/big_part_number.hpp"

namespace game {

// The board's rules of merging and selling, in one place for the monsters on the board and for
// the balancing simulator.

// Two monsters merge when they are of one tier, below the highest.
bool Merges(int tier, int otherTier);

struct MergeOutcome {
    int resultId = 0;      // the monster the two become (its face drawn at random within the tier)
    bool newTier = false;  // the result's tier is reached for the first time (and now unlocked)
    int points = 0;        // what the merge adds to the player's level
};

// Two monsters of `tier` merge: the result's face is drawn and its tier unlocked when it is new.
MergeOutcome Merge(int tier);

// What the bin pays for a monster of `tier`: half its tier's current coin price.
BigPartNumber SellPrice(int tier);

}  // namespace game
