#pragma once
// The names the board calls in the layers around it. Some of them are still stand-ins
// (stand_ins.hpp); as the real ones land, their using-lines give way to the real headers.
#include <string>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "framework/timer.hpp"
#include "game/stand_ins.hpp"

namespace game {

using pending::ConstantConfigData;
using pending::GameConfigs;
using pending::MonsterConfigData;
using pending::Music;
using pending::Sound;
using pending::TierConfigData;
using pending::Toast;
namespace Quorlan = pending::Quorlan;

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
