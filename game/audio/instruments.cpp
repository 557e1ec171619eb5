/*
 * Builds each drum and voice from one or more synthesiser tones and adds them to the caller's
 * buffer at a given time. A recipe gets a Tone from MakeTone, sets the few fields that give it its
 * character, and hands it to AddTone with the caller's wrap flag. The recipes keep no state
 * between calls; the sound builds up in the buffer alone.
 */
#include "game/audio/instruments.hpp"

#include <cstdint>

namespace sfx {

Tone MakeTone(Wave wave, float hz, float seconds, float gain, engine::Envelope env) {
    Tone t;
    t.wave = wave;
    t.freq = hz;
    t.duration = seconds;
    t.gain = gain;
    t.env = env;
    return t;
}

namespace {

// Drum noise takes one of a few seeds by the hit's time: enough variety not to sound machine-stamped,
// few enough that a note cache renders each drum only a handful of times.
std::uint32_t HitSeed(double at, std::uint32_t salt) {
    // The time in whole milliseconds, modulo 4, picks one of four seeds: a closed hat (salt 3) at
    // 0.25 s gets 3 * 7919 + 2 + 1 = 23760. Different salts lie at least 7919 apart, so their
    // seeds don't meet.
    return salt * 7919u + std::uint32_t(at * 1000.0 + 0.5) % 4u + 1u;
}

}  // namespace

float Midi(int note) {
    return engine::NoteHz(float(note - 69));
}

void Kick(SoundBuffer& b, double at, float gain, bool wrap) {
    Tone body = MakeTone(Wave::Sine, 160.0f, 0.16f, gain, {0.001f, 0.16f, 0.0f, 0.05f});
    // The fall from 160 to 42 Hz makes the thump; the 6 ms noise after it adds the strike.
    body.freqEnd = 42.0f;
    b.AddTone(body, at, 0.0f, wrap);
    Tone click = MakeTone(Wave::Noise, 1.0f, 0.006f, gain * 0.35f, {0.0005f, 0.006f, 0.0f, 0.004f});
    click.cutoff = 3000.0f;
    click.seed = HitSeed(at, 1);
    b.AddTone(click, at, 0.0f, wrap);
}

void Snare(SoundBuffer& b, double at, float gain, bool wrap) {
    Tone noise = MakeTone(Wave::Noise, 1.0f, 0.14f, gain * 0.8f, {0.001f, 0.14f, 0.0f, 0.05f});
    noise.cutoff = 7500.0f;
    noise.cutoffEnd = 2500.0f;
    noise.seed = HitSeed(at, 2);
    b.AddTone(noise, at, 0.0f, wrap);
    Tone body = MakeTone(Wave::Triangle, 220.0f, 0.07f, gain * 0.6f, {0.001f, 0.07f, 0.0f, 0.03f});
    body.freqEnd = 160.0f;
    b.AddTone(body, at, 0.0f, wrap);
}

void Clap(SoundBuffer& b, double at, float gain, bool wrap) {
    for (int i = 0; i < 3; ++i) {  // a few hands, a hair apart
        // The first two bursts last 12 ms, about the 11 ms gap between them, and the third rings
        // on for 90 ms.
        Tone t =
            MakeTone(Wave::Noise, 1.0f, i == 2 ? 0.09f : 0.012f, gain * 0.6f, {0.0005f, 0.08f, 0.0f, 0.04f});
        t.cutoff = 5000.0f;
        t.resonance = 0.3f;
        t.seed = HitSeed(at, 10 + i);
        b.AddTone(t, at + i * 0.011, 0.1f * (i - 1), wrap);
    }
}

void Hat(SoundBuffer& b, double at, float gain, bool open, bool wrap) {
    const float len = open ? 0.16f : 0.035f;
    // The decay is as long as the note, so a hat has died away by its end.
    Tone t = MakeTone(Wave::Noise, 1.0f, len, gain, {0.0005f, len, 0.0f, open ? 0.08f : 0.02f});
    t.cutoff = 14000.0f;
    t.seed = HitSeed(at, open ? 4 : 3);
    b.AddTone(t, at, 0.25f, wrap);
}

void Bass(SoundBuffer& b, double at, int note, float seconds, float gain, bool gritty, bool wrap) {
    Tone t =
        MakeTone(gritty ? Wave::Saw : Wave::Square, Midi(note), seconds, gain, {0.004f, 0.18f, 0.55f, 0.05f});
    t.duty = 0.35f;
    t.cutoff = gritty ? 2400.0f : 900.0f;
    t.cutoffEnd = gritty ? 500.0f : 400.0f;
    t.resonance = gritty ? 0.45f : 0.2f;
    b.AddTone(t, at, 0.0f, wrap);
    // A sine an octave down adds weight: note 48 gets 36 beneath it.
    Tone sub = MakeTone(Wave::Sine, Midi(note - 12), seconds, gain * 0.6f, {0.004f, 0.2f, 0.7f, 0.05f});
    b.AddTone(sub, at, 0.0f, wrap);
}

void Pluck(SoundBuffer& b, double at, int note, float gain, float pan, bool wrap) {
    // The tone is held for only 0.05 s and its release makes the tail, so callers pass no length.
    Tone t = MakeTone(Wave::Square, Midi(note), 0.05f, gain, {0.002f, 0.22f, 0.0f, 0.18f});
    t.duty = 0.25f;
    t.cutoff = 5000.0f;
    t.cutoffEnd = 700.0f;
    b.AddTone(t, at, pan, wrap);
}

void Lead(SoundBuffer& b, double at, int note, float seconds, float gain, bool bright, bool wrap) {
    Tone t = MakeTone(bright ? Wave::Square : Wave::Triangle, Midi(note), seconds, gain,
                      {0.012f, 0.15f, 0.75f, 0.12f});
    t.duty = 0.3f;
    t.vibratoHz = 5.5f;
    // Short notes stay steady: a one-beat note of the home tune (0.46 s) wavers, a half-beat one
    // (0.23 s) does not.
    t.vibratoDepth = seconds > 0.3f ? 0.12f : 0.0f;
    if (bright) {
        t.cutoff = 4200.0f;
        t.detuneCents = 8.0f;
    }
    b.AddTone(t, at, 0.05f, wrap);
}

void Pad(SoundBuffer& b, double at, int note, float seconds, float gain, float pan, bool wrap) {
    Tone t = MakeTone(Wave::Saw, Midi(note), seconds, gain, {0.35f, 0.4f, 0.8f, 0.5f});
    t.detuneCents = 11.0f;
    t.cutoff = 1100.0f;
    b.AddTone(t, at, pan, wrap);
}

void Bell(SoundBuffer& b, double at, int note, float gain, float pan, bool wrap) {
    const float hz = Midi(note);
    // The partials are not whole multiples of the note, which sounds like struck metal, and the
    // higher ones fade sooner. From note 108 up, the 5.4 partial passes half of a 44.1 kHz rate.
    b.AddTone(MakeTone(Wave::Sine, hz, 0.02f, gain, {0.001f, 0.02f, 1.0f, 0.9f}), at, pan, wrap);
    b.AddTone(MakeTone(Wave::Sine, hz * 2.76f, 0.02f, gain * 0.35f, {0.001f, 0.02f, 1.0f, 0.35f}), at, pan,
              wrap);
    b.AddTone(MakeTone(Wave::Sine, hz * 5.4f, 0.01f, gain * 0.15f, {0.001f, 0.01f, 1.0f, 0.15f}), at, pan,
              wrap);
}

}  // namespace sfx
