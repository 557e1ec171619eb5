#include "game/battle/run_slot.hpp"

#include <algorithm>

#include "economy/utils.hpp"

namespace game {

void RunSlot::UpdateSprite(bool hasPlane) {
    taken = hasPlane;
    const Sprites& pictures = hasPlane ? full : empty;
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer || pictures.empty()) return;
    // A stored level beyond the pictures (an edited store) shows the nearest one.
    const int level =
        std::clamp(Quorlan::Utils::GetUnlockedAirlineLevel(), 1, static_cast<int>(pictures.size()));
    renderer->sprite = pictures[level - 1];
}

}  // namespace game
