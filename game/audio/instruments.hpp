#pragma once
#include "engine/paint/synth.hpp"

// The game's small band: drums and a few voices, each a recipe of synthesiser notes. Times are in
// seconds; `wrap` makes a note that runs past the end of a loop come in again at its start.
namespace sfx {

using engine::SoundBuffer;
using engine::Tone;
using engine::Wave;

float Midi(int note);  // MIDI note number to Hz (69 = A4)

// A note with the fields every recipe sets; the rest keep their defaults.
Tone MakeTone(Wave wave, float hz, float seconds, float gain, engine::Envelope env);

void Kick(SoundBuffer& b, double at, float gain, bool wrap);
void Snare(SoundBuffer& b, double at, float gain, bool wrap);
void Clap(SoundBuffer& b, double at, float gain, bool wrap);
void Hat(SoundBuffer& b, double at, float gain, bool open, bool wrap);

void Bass(SoundBuffer& b, double at, int note, float seconds, float gain, bool gritty, bool wrap);
void Pluck(SoundBuffer& b, double at, int note, float gain, float pan, bool wrap);
void Lead(SoundBuffer& b, double at, int note, float seconds, float gain, bool bright, bool wrap);
void Pad(SoundBuffer& b, double at, int note, float seconds, float gain, float pan, bool wrap);
void Bell(SoundBuffer& b, double at, int note, float gain, float pan, bool wrap);

}  // namespace sfx
