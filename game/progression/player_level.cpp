#include "game/progression/player_level.hpp"

#include "economy/utils.hpp"

namespace game {

void PlayerLevel::UpdateProgress(int point) {
    Quorlan::Utils::SetXPPoint(Quorlan::Utils::GetXPPoint() + point);
}

}  // namespace game
