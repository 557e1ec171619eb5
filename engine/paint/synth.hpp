#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/audio_clip.hpp"

// A small synthesiser for the game's effects and music: notes from a few oscillators, shaped by an
// envelope and a filter, mixed into a float buffer that becomes a 16-bit clip. Everything is
// deterministic: the same notes give the same samples.
namespace engine {

enum class Wave { Sine, Triangle, Saw, Square, Noise };

// Attack, decay, sustain level and release; times in seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.08f;

    // The level at time t of a note held for `held` seconds (the release starts when it is let go).
    float At(float t, float held) const;
};

// One note.
struct Tone {
    Wave wave = Wave::Sine;
    float freq = 440.0f;    // Hz at the start
    float freqEnd = 0.0f;   // when above 0, glides (evenly in pitch) to this by the end of `duration`
    float duration = 0.2f;  // held time; the envelope's release follows
    float gain = 0.5f;
    Envelope env;
    float duty = 0.5f;          // pulse width of Square
    float vibratoHz = 0.0f;     // vibrato rate
    float vibratoDepth = 0.0f;  // in semitones
    float detuneCents = 0.0f;   // when not 0, a second oscillator this far off thickens the sound
    float cutoff = 0.0f;        // low-pass cutoff in Hz at the start (0: no filter)
    float cutoffEnd = 0.0f;     // when above 0, the cutoff glides to this over the whole note
    float resonance = 0.1f;     // 0 (smooth) .. 0.95 (ringing)
    std::uint32_t seed = 1;     // for Noise

    float Length() const { return duration + env.release; }
};

class SoundBuffer;

// Music plays the same notes over and over: a cache renders each distinct note once and lends the
// samples out again. Keyed by every field of the note and the sample rate.
class ToneCache {
  public:
    const SoundBuffer& Render(const Tone& tone, int sampleRate);
    size_t Size() const { return renders_.size(); }

  private:
    std::vector<std::pair<std::vector<float>, std::unique_ptr<SoundBuffer>>> renders_;
};

// Semitones from A4 (440 Hz) to a frequency: Note(3) is C5.
float NoteHz(float semitonesFromA4);

// Interleaved float samples, -1..1 nominal, of a fixed length.
class SoundBuffer {
  public:
    SoundBuffer(double seconds, int sampleRate = 44100, int channels = 1);

    int Frames() const { return frames_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return rate_; }
    double Seconds() const { return double(frames_) / rate_; }
    float Sample(int frame, int channel) const { return data_[size_t(frame) * channels_ + channel]; }

    // Adds a note starting at `start` seconds, panned from -1 (left) to 1 (right). With wrap, what
    // runs past the end comes in again at the start, so that a loop has no seam.
    void AddTone(const Tone& tone, double start, float pan = 0.0f, bool wrap = false);
    // From now on notes are rendered through this cache (which must outlive the calls).
    void RenderThrough(ToneCache* cache) { cache_ = cache; }
    // Adds another buffer (same rate) at `start` seconds, scaled by gain.
    void Mix(const SoundBuffer& other, double start, float gain = 1.0f, bool wrap = false);
    // A feedback echo: each repeat `delay` seconds later, `feedback` as loud; `mix` of it is added.
    void Echo(double delay, float feedback, float mix, bool wrap = false);
    void LowPass(float hz);
    void HighPass(float hz);
    // Fades the last `seconds` out to silence, so that a cut-off tail never clicks.
    void FadeOut(double seconds);
    // Warm saturation: loud parts are rounded off, quiet ones lifted; drive 1 is gentle, 4 is hot.
    // Keeps full scale at full scale.
    void Saturate(float drive);
    // Scales everything so that the loudest sample reaches `peak` (nothing happens to silence).
    void Normalize(float peak);
    float Peak() const;

    // To 16-bit samples; anything beyond full scale is clamped, never wrapped.
    AudioClipData ToClip() const;

  private:
    void Render(const Tone& tone, long first, const float gains[2], bool wrap);
    void Place(const SoundBuffer& mono, long first, const float gains[2], bool wrap);

    int rate_;
    int channels_;
    int frames_;
    std::vector<float> data_;
    ToneCache* cache_ = nullptr;
};

}  // namespace engine
