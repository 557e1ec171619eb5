/*
 * Synthesises the short effects: each recipe fills a SoundBuffer of a fixed length with tones and
 * instrument notes placed at times in seconds. A table pairs names with recipes, and both the name
 * list and the lookup read it, so the two cannot disagree. MakeEffect runs the recipe anew on each
 * call, then fades the end and sets the level. The gains inside a recipe therefore matter only
 * relative to one another.
 */
#include "game/audio/sound_effects.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/audio/instruments.hpp"

namespace sfx {

namespace {

// A pointer to MakeTone, so that recipes read shorter. Fields it has no parameter for, such as
// duty, cutoff or freqEnd, are set on the returned Tone before AddTone.
constexpr auto Note = MakeTone;

// A coin lands: two bright blips, the second ringing on.
SoundBuffer Goal() {
    SoundBuffer b(0.5);
    Tone first = Note(Wave::Square, Midi(83), 0.06f, 0.35f, {0.002f, 0.05f, 0.8f, 0.01f});
    first.duty = 0.25f;
    b.AddTone(first, 0.0);
    // Five semitones above the first blip and starting just after its 0.06 s. The long last
    // envelope value, 0.35 against 0.01, lets it ring, and the quiet sine an octave higher starts
    // with it.
    Tone second = Note(Wave::Square, Midi(88), 0.05f, 0.35f, {0.002f, 0.05f, 0.7f, 0.35f});
    second.duty = 0.25f;
    b.AddTone(second, 0.065);
    b.AddTone(Note(Wave::Sine, Midi(100), 0.03f, 0.12f, {0.002f, 0.03f, 1.0f, 0.3f}), 0.065);
    return b;
}

// Two blobs become one: a rising bubble and a pop of sparkle.
SoundBuffer Merge() {
    SoundBuffer b(0.9);
    Tone bubble = Note(Wave::Sine, 260.0f, 0.16f, 0.6f, {0.004f, 0.05f, 0.9f, 0.06f});
    bubble.freqEnd = 820.0f;
    b.AddTone(bubble, 0.0);
    Tone body = Note(Wave::Triangle, 520.0f, 0.12f, 0.3f, {0.004f, 0.05f, 0.8f, 0.08f});
    body.freqEnd = 1500.0f;
    b.AddTone(body, 0.03);
    // Three bells a major third apart, notes 91, 95 and 99 at 0.17, 0.23 and 0.29 s, starting once
    // the 0.16 s bubble has risen.
    for (int i = 0; i < 3; ++i) Bell(b, 0.17 + i * 0.06, 91 + i * 4, 0.16f, 0.0f, false);
    return b;
}

// Air rushing past with a gliding tone: rising as a monster sets off, falling as it flies home.
SoundBuffer Whoosh(bool rising) {
    SoundBuffer b(0.5);
    Tone air =
        Note(Wave::Noise, 1.0f, rising ? 0.32f : 0.36f, 0.5f,
             rising ? engine::Envelope{0.03f, 0.1f, 0.8f, 0.1f} : engine::Envelope{0.06f, 0.2f, 0.5f, 0.1f});
    // The filter's sweep gives the direction: opening from 400 to 6000 Hz for setting off, closing
    // from 3800 to 350 Hz for coming home. The tone below glides the same way.
    air.cutoff = rising ? 400.0f : 3800.0f;
    air.cutoffEnd = rising ? 6000.0f : 350.0f;
    air.resonance = 0.6f;
    air.seed = rising ? 11 : 7;
    b.AddTone(air, 0.0);
    Tone tone = Note(rising ? Wave::Saw : Wave::Triangle, rising ? 180.0f : 900.0f, 0.3f,
                     rising ? 0.22f : 0.25f, {rising ? 0.01f : 0.02f, 0.1f, 0.8f, 0.1f});
    tone.freqEnd = rising ? 760.0f : 300.0f;
    if (rising) tone.cutoff = 1800.0f;
    b.AddTone(tone, rising ? 0.0 : 0.02);
    return b;
}

// The table holds functions without arguments, so each direction of Whoosh needs its own wrapper.
SoundBuffer Return() {
    return Whoosh(false);
}
SoundBuffer Start() {
    return Whoosh(true);
}

// A gentle "no": two soft low notes, falling.
SoundBuffer Unswap() {
    SoundBuffer b(0.32);
    for (auto [at, note] : {std::pair{0.0, 64}, {0.1, 59}}) {
        // Sounds an octave below the listed notes: 64 and 59 play as 52 and 47, a fall of five
        // semitones.
        Tone t = Note(Wave::Square, Midi(note - 12), 0.07f, 0.45f, {0.003f, 0.06f, 0.6f, 0.06f});
        t.cutoff = 1400.0f;
        t.duty = 0.4f;
        b.AddTone(t, at);
    }
    return b;
}

// The till: a snap, then a bright chord of bells.
SoundBuffer Buy() {
    SoundBuffer b(1.0);
    Tone snap = Note(Wave::Noise, 1.0f, 0.02f, 0.5f, {0.0005f, 0.02f, 0.0f, 0.02f});
    snap.cutoff = 9000.0f;
    snap.seed = 5;
    b.AddTone(snap, 0.0);
    b.AddTone(Note(Wave::Square, Midi(76), 0.04f, 0.18f, {0.001f, 0.04f, 0.5f, 0.03f}), 0.0);
    Bell(b, 0.05, 91, 0.35f, 0.0f, false);
    Bell(b, 0.05, 96, 0.3f, 0.0f, false);
    Bell(b, 0.11, 100, 0.22f, 0.0f, false);
    return b;
}

// A new kind of monster: a bright arpeggio up to a held, shimmering major chord.
SoundBuffer MergeNew() {
    SoundBuffer b(1.5);
    const int arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Tone t = Note(Wave::Triangle, Midi(arp[i]), 0.09f, 0.4f, {0.003f, 0.05f, 0.7f, 0.08f});
        b.AddTone(t, i * 0.08);
        Pluck(b, i * 0.08, arp[i] + 12, 0.12f, 0.0f, false);
    }
    // The arpeggio's four notes again, now together. They enter at 0.34 s, after its last note has
    // begun at 0.24 s.
    for (int n : {72, 76, 79, 84}) {
        Tone t = Note(Wave::Triangle, Midi(n), 0.55f, 0.22f, {0.01f, 0.2f, 0.6f, 0.45f});
        t.vibratoHz = 6.0f;
        t.vibratoDepth = 0.15f;
        b.AddTone(t, 0.34);
    }
    // The remainder cycles the pitches, giving 96, 100, 104, 96, 100.
    for (int i = 0; i < 5; ++i) Bell(b, 0.36 + i * 0.07, 96 + (i % 3) * 4, 0.1f, 0.0f, false);
    return b;
}

// Level up: a quick run up the scale into a big bright chord.
SoundBuffer LevelUp() {
    SoundBuffer b(1.7);
    const int run[] = {67, 69, 71, 72, 74, 76, 78, 79};
    for (int i = 0; i < 8; ++i) {
        Tone t = Note(Wave::Square, Midi(run[i]), 0.05f, 0.22f, {0.002f, 0.04f, 0.7f, 0.04f});
        t.duty = 0.3f;
        t.cutoff = 3500.0f;
        b.AddTone(t, i * 0.055);
    }
    // The run's last note starts at 7 * 0.055 = 0.385 s, so the chord, kick and first bell land
    // together just after it at 0.46 s. A change to the run's length or step has to move all
    // three.
    for (int n : {67, 71, 74, 79, 83}) {
        Tone t = Note(Wave::Saw, Midi(n), 0.6f, 0.13f, {0.01f, 0.3f, 0.6f, 0.55f});
        t.detuneCents = 9.0f;
        t.cutoff = 3200.0f;
        t.cutoffEnd = 1200.0f;
        b.AddTone(t, 0.46);
    }
    Kick(b, 0.46, 0.5f, false);
    Bell(b, 0.46, 91, 0.2f, 0.0f, false);
    Bell(b, 0.62, 95, 0.15f, 0.0f, false);
    return b;
}

// The button: a tiny, soft tick.
SoundBuffer Click() {
    SoundBuffer b(0.07);
    Tone tick = Note(Wave::Sine, 1400.0f, 0.025f, 0.6f, {0.001f, 0.02f, 0.3f, 0.02f});
    tick.freqEnd = 700.0f;
    b.AddTone(tick, 0.0);
    Tone grain = Note(Wave::Noise, 1.0f, 0.004f, 0.2f, {0.0005f, 0.004f, 0.0f, 0.003f});
    grain.cutoff = 6000.0f;
    b.AddTone(grain, 0.0);
    return b;
}

using Recipe = std::pair<std::string_view, SoundBuffer (*)()>;

// The order of the rows is the order EffectNames reports.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> kRecipes = {
        {"Goal", Goal}, {"Merge", Merge},       {"Return", Return},   {"Start", Start}, {"Unswap", Unswap},
        {"Buy", Buy},   {"MergeNew", MergeNew}, {"LevelUp", LevelUp}, {"Click", Click}};
    return kRecipes;
}

}  // namespace

const std::vector<std::string_view>& EffectNames() {
    // Built once, on the first call. The views point at string literals in the table, so they stay
    // valid.
    static const std::vector<std::string_view> kNames = [] {
        std::vector<std::string_view> names;
        for (const Recipe& r : Recipes()) names.push_back(r.first);
        return names;
    }();
    return kNames;
}

std::optional<SoundBuffer> MakeEffect(std::string_view name) {
    for (const auto& [effect, make] : Recipes()) {
        if (effect == name) {
            SoundBuffer b = make();
            // Brings a tail that still rings at the buffer's end down gently instead of cutting it
            // off. The 30% limit spares short sounds: 0.07 s fades over 0.021 s, while 0.5 s would
            // give 0.15 and is held to 0.12. Fading comes before Normalize so that the level is
            // set on the sound as it will be heard.
            b.FadeOut(std::min(0.12, b.Seconds() * 0.3));
            b.Normalize(name == "Click" ? 0.55f : 0.8f);  // a click sits under the game's sounds
            return b;
        }
    }
    return std::nullopt;
}

}  // namespace sfx
