#pragma once
#include "engine/paint/synth.hpp"

// The two music loops. Both are stereo, 44.1 kHz, and join end to start without a seam.
namespace sfx {

// The home scene's tune: 16 bars of a light, bouncy C major at 120 beats a minute (32 s).
engine::SoundBuffer MakeMainMusic();
// While the x2 boost runs: 16 driving bars of A minor at 150 beats a minute (25.6 s).
engine::SoundBuffer MakeSpeedMusic();

}  // namespace sfx
