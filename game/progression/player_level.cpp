#include "game/progression/player_level.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "economy/utils.hpp"
#include "game/progression/pending_level_bonuses.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {
namespace {

using Quorlan::Utils;

constexpr int kIntMax = std::numeric_limits<int32_t>::max();

// The next threshold: twice this one in single precision, truncated. Past the range of the stored
// number it stays at the largest one, instead of wrapping to a threshold no gain could miss.
int DoubledThreshold(int threshold) {
    const float doubled = static_cast<float>(threshold) * 2.0f;
    if (doubled >= static_cast<float>(kIntMax)) return kIntMax;
    return static_cast<int>(doubled);
}

}  // namespace

void PlayerLevel::Start() {
    ShowLevel(Utils::GetPlayerLevel());
    UpdateProgress(0);
}

void PlayerLevel::UpdateProgress(int point) {
    // 64 bits for the sum: a gain near the top of the stored range must not wrap around.
    int64_t xp = static_cast<int64_t>(Utils::GetXPPoint()) + std::max(point, 0);
    int threshold = Utils::GetPassLevelPoint();
    const bool levelUp = point > 0 && xp >= threshold;
    if (levelUp) {
        LevelUp();
        const int old = threshold;
        threshold = DoubledThreshold(threshold);
        Utils::SetPassLevelPoint(threshold);
        xp -= old;
    }
    const int stored = static_cast<int>(std::min<int64_t>(xp, kIntMax));
    if (point > 0) Utils::SetXPPoint(stored);
    if (levelProgress) levelProgress->size = {BarWidth(stored, threshold), kBarHeight};
    // The new level and its waiting bonus reach the disk together at the end of this frame, with
    // the merge that earned them: committed here, before the board holds the merge, a kill would
    // bring back the two monsters beside the level they already gave.
}

void PlayerLevel::LevelUp() {
    const int newLevel = Utils::GetPlayerLevel() + 1;
    PendingLevelBonuses::Add(newLevel);
    if (HomeController::instance) HomeController::instance->ShowLevelBonus(newLevel);
    Utils::SetPlayerLevel(newLevel);
    ShowLevel(newLevel);
}

int PlayerLevel::MergePoints(int tier) {
    return static_cast<int>(std::pow(1.5f, static_cast<float>(tier)));
}

float PlayerLevel::BarWidth(int xp, int threshold) {
    if (threshold <= 0) return kBarWidth;
    const float width = kBarWidth * static_cast<float>(xp) / static_cast<float>(threshold);
    return std::clamp(width, 0.0f, kBarWidth);
}

void PlayerLevel::ShowLevel(int level) {
    if (levelTxt) levelTxt->text = std::to_string(level);
}

}  // namespace game
