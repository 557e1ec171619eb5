/*
 * Decides merges and prices from the configuration and the stored unlock level. Ask Merges before
 * Merge, which draws from the tier above without checking that there is one.
 */
#include "game/board/merge_rules.hpp"

#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "game/progression/player_level.hpp"

namespace game {

using Quorlan::Utils;

bool Merges(int tier, int otherTier) {
    return tier == otherTier && tier < GameConfigs::intance->MaxTier();
}

MergeOutcome Merge(int tier) {
    MergeOutcome out;
    out.resultId = GameConfigs::intance->GetRandomMonterByTier(tier + 1).id;
    if (Utils::GetUnlockedPlaneLevel() < tier + 1) {
        Utils::SetUnlockedPlaneLevel(tier + 1);
        out.newTier = true;
    }
    out.points = PlayerLevel::MergePoints(tier);
    return out;
}

BigPartNumber SellPrice(int tier) {
    // Prices are indexed from 0, so tier 1 reads entry 0.
    return Utils::GetPrice(tier - 1).Mul(0.5f);
}

}  // namespace game
