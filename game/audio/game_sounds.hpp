#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/runtime/audio_clip.hpp"

// The game's sounds, synthesised by code. Names: the eight event effects as the game's sound
// player names them ("Goal", "Merge", "Return", "Start", "Unswap", "Buy", "MergeNew", "LevelUp"),
// the button click "Click", and the two music loops "MainMusic" and "SpeedX2".
// Effects are mono, music stereo, all 44.1 kHz. Every name always gives the same samples.

inline constexpr std::string_view kButtonClickSound = "Click";

// The clip for a name, or nothing for a name that is not one of the game's sounds. The effects take
// a few milliseconds; each music loop some tens of milliseconds, so music is best made when needed.
std::optional<engine::AudioClipData> GenerateGameSound(std::string_view name);

// Every name above: the effects first, then the music.
const std::vector<std::string_view>& GameSoundNames();
bool IsGameMusic(std::string_view name);
