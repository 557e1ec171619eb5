#include "game/progression/player_level.hpp"

#include "game/scenes/home_deps.hpp"

namespace game {

void PlayerLevel::UpdateProgress(int point) {
    Quorlan::Utils::SetXPPoint(Quorlan::Utils::GetXPPoint() + point);
}

}  // namespace game
