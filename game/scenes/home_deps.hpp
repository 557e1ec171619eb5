#pragma once
// The names the board calls in the layers around it, and three small conveniences over them.
#include <string>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "framework/framework_hooks.hpp"
#include "framework/music.hpp"
#include "framework/sound.hpp"
#include "framework/timer.hpp"
#include "framework/toast.hpp"

namespace game {

// The refusals and results the player reads: two-second toasts.
inline void ShowToast(const std::string& message, float duration = 2) {
    if (Toast::instance) Toast::instance->ShowMessage(message, duration);
}

// An effect at full volume, when the run has an effects player.
inline void PlaySound(Sound::Others type) {
    if (Sound::instance) Sound::instance->Play(type, 1);
}

inline void PlayButtonSound() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

}  // namespace game
