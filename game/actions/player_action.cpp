/*
 * Turns a refused verdict into its toast; quiet refusals show nothing.
 */
#include "game/actions/player_action.hpp"

#include "framework/toast.hpp"

namespace game {

bool Refused(const Verdict& verdict) {
    if (verdict) return false;
    if (verdict.shown()) Toast::Show(verdict.reason());
    return true;
}

}  // namespace game
