/*
 * Shows the shared coming-soon toast, or nothing while no Toast exists.
 */
#include "game/panels/coming_soon.hpp"

#include "framework/toast.hpp"

namespace game {

void ShowComingSoon() {
    if (Toast::instance) Toast::instance->ShowMessage(kComingSoon, kComingSoonSeconds);
}

}  // namespace game
