/*
 * Composes the two music loops from note tables. Each tune steps through its bars, placing pads,
 * bass, arpeggio and drums from that bar's chord and root, then lays the melody over the whole
 * loop with PlayMelody. The notes collect in the three buffers of a Band, and Finish treats and
 * joins them, so it must come after the last note and run once. Notes are added with wrap on, so
 * that tails from the last bar sound under the first.
 */
#include "game/audio/music_tracks.hpp"

#include <array>
#include <utility>
#include <vector>

#include "game/audio/instruments.hpp"

namespace sfx {

namespace {

// Both tunes have this length; their chord and root tables are sized by it, and each melody needs
// one phrase per bar.
constexpr int kBars = 16;
constexpr int kRate = 44100;

using Chord = std::array<int, 3>;
using Phrase = std::vector<std::pair<int, float>>;  // (MIDI note or 0 for a rest, beats), bar by bar

// Lays a tune of one phrase per bar on the buffer through `play`.
template <typename Play>
void PlayMelody(const std::vector<Phrase>& bars, double beat, Play play) {
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        // Each bar's start comes from its index, so a phrase that doesn't add up to four beats
        // can't shift the bars after it.
        double at = double(bar) * 4 * beat;
        for (const auto& [note, beats] : bars[bar]) {
            // A rest plays nothing but still moves the time on. In the home tune's second bar the
            // notes fall at 2.0, 2.5, 2.75 and 3.0 s, and the rest fills 3.75 to 4.0 s.
            if (note > 0) play(at, note, float(beats * beat));
            at += beats * beat;
        }
    }
}

// The buffers a tune is built in: the band, the hats (kept apart to be filtered) and the tune
// (kept apart for its echo), all rendering their notes through one cache.
struct Band {
    explicit Band(double seconds) : mix(seconds, kRate, 2), hats(seconds, kRate, 2), tune(seconds, kRate, 2) {
        for (SoundBuffer* b : {&mix, &hats, &tune}) b->RenderThrough(&cache);
    }
    // Echo on the tune, hats thinned to their sizzle, everything together.
    SoundBuffer& Finish(double echo, float feedback, float hatCut) {
        // The echo and the filter have to run before the mixing, while the tune and the hats are
        // still separate; afterwards they would colour the drums, bass and pads too.
        tune.Echo(echo, feedback, 0.3f, true);
        hats.HighPass(hatCut);
        mix.Mix(tune, 0.0);
        mix.Mix(hats, 0.0);
        return mix;
    }
    // Declared before the buffers that point to it, so it is built before them and destroyed after
    // them.
    engine::ToneCache cache;
    SoundBuffer mix, hats, tune;
};

// Triads as MIDI notes, some inverted to stay close together in pitch. kE has G sharp (56) where
// kEm has G (55), and that note pulls towards A minor.
const Chord kC{60, 64, 67}, kAm{57, 60, 64}, kF{53, 57, 60}, kG{55, 59, 62}, kEm{52, 55, 59}, kDm{50, 53, 57},
    kE{56, 59, 64};

}  // namespace

SoundBuffer MakeMainMusic() {
    // Half a second a beat, so a bar lasts 2 s.
    constexpr double beat = 60.0 / 120.0;
    // Read side by side with the roots below, one entry per bar. The closing G leads back to the C
    // at the loop's start.
    const std::array<Chord, kBars> chords = {kC, kAm, kF,  kG,  kC,  kAm, kF, kG,
                                             kF, kG,  kEm, kAm, kDm, kG,  kC, kG};
    const std::array<int, kBars> roots = {48, 45, 41, 43, 48, 45, 41, 43, 41, 43, 40, 45, 38, 43, 48, 43};
    const std::vector<Phrase> melody = {
        {{76, 1}, {79, 0.5f}, {76, 0.5f}, {74, 1}, {72, 1}},
        {{69, 1}, {72, 0.5f}, {76, 0.5f}, {74, 1.5f}, {0, 0.5f}},
        {{77, 0.5f}, {76, 0.5f}, {74, 0.5f}, {72, 0.5f}, {69, 1}, {72, 1}},
        {{74, 1.5f}, {71, 0.5f}, {67, 2}},
        {{76, 0.5f}, {79, 0.5f}, {84, 1}, {83, 0.5f}, {79, 0.5f}, {76, 1}},
        {{81, 1}, {79, 0.5f}, {76, 0.5f}, {72, 1}, {76, 1}},
        {{77, 1}, {81, 0.5f}, {77, 0.5f}, {76, 0.5f}, {74, 0.5f}, {72, 1}},
        {{74, 1}, {76, 0.5f}, {74, 0.5f}, {71, 2}},
        {{84, 1.5f}, {81, 0.5f}, {77, 1}, {81, 1}},
        {{83, 1.5f}, {79, 0.5f}, {74, 1}, {79, 1}},
        {{76, 1}, {79, 0.5f}, {83, 0.5f}, {79, 1}, {76, 1}},
        {{81, 2}, {76, 1}, {72, 1}},
        {{74, 0.5f}, {77, 0.5f}, {81, 1}, {79, 0.5f}, {77, 0.5f}, {74, 1}},
        {{71, 0.5f}, {74, 0.5f}, {79, 1}, {77, 0.5f}, {74, 0.5f}, {71, 1}},
        {{72, 1}, {76, 0.5f}, {79, 0.5f}, {84, 2}},
        {{83, 1}, {81, 0.5f}, {79, 0.5f}, {77, 0.5f}, {76, 0.5f}, {74, 1}},
    };
    Band band(kBars * 4 * beat);
    // The arpeggio shares the melody's buffer, so both get the echo.
    SoundBuffer &mix = band.mix, &hats = band.hats, &sparkle = band.tune;
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * 4 * beat;
        const Chord& c = chords[size_t(bar)];
        for (int i = 0; i < 3; ++i)
            Pad(mix, t0, c[size_t(i)], float(4 * beat - 0.2), 0.045f, -0.4f + 0.4f * i, true);
        const int root = roots[size_t(bar)];
        // A bouncing bass: root, fifth, octave.
        const std::array<std::pair<double, int>, 6> bass = {
            {{0.0, root}, {1.0, root + 7}, {1.5, root}, {2.0, root + 12}, {3.0, root + 7}, {3.5, root}}};
        // In the first bar this plays 48, 55, 48, 60, 55, 48 at 0, 0.5, 0.75, 1.0, 1.5 and 1.75 s.
        for (const auto& [b, n] : bass) Bass(mix, t0 + b * beat, n, float(beat * 0.45), 0.2f, false, true);
        // Over kC this gives 72, 76, 79, 76, 84, 79, 76, 79, one note every half beat.
        const std::array<int, 8> arp = {c[0] + 12, c[1] + 12, c[2] + 12, c[1] + 12,
                                        c[0] + 24, c[2] + 12, c[1] + 12, c[2] + 12};
        for (int i = 0; i < 8; ++i)
            Pluck(sparkle, t0 + i * beat * 0.5, arp[size_t(i)], 0.07f, i % 2 ? 0.45f : -0.45f, true);
        Kick(mix, t0, 0.5f, true);
        Kick(mix, t0 + 2 * beat, 0.45f, true);
        // An extra, softer kick closes every fourth bar.
        if (bar % 4 == 3) Kick(mix, t0 + 2.5 * beat, 0.3f, true);
        Clap(mix, t0 + beat, 0.22f, true);
        Clap(mix, t0 + 3 * beat, 0.22f, true);
        for (int i = 0; i < 8; ++i) Hat(hats, t0 + i * beat * 0.5, i % 2 ? 0.14f : 0.07f, false, true);
    }
    // Notes sound for 92% of their written length, which leaves a small gap before the next one.
    PlayMelody(melody, beat, [&](double at, int note, float len) {
        Lead(sparkle, at, note, len * 0.92f, 0.17f, false, true);
    });
    // The echo comes back after three quarters of a beat, 0.375 s, between the half-beat steps of
    // the arpeggio.
    SoundBuffer& out = band.Finish(beat * 0.75, 0.3f, 5000.0f);
    out.Normalize(0.85f);
    // out is a reference into band, so without the move the whole buffer would be copied.
    return std::move(out);
}

SoundBuffer MakeSpeedMusic() {
    constexpr double beat = 60.0 / 150.0;
    // The two closing bars of E major lead back to the A minor at the loop's start.
    const std::array<Chord, kBars> chords = {kAm, kF, kC,  kG,  kAm, kF, kC, kG,
                                             kF,  kG, kAm, kAm, kF,  kG, kE, kE};
    const std::array<int, kBars> roots = {45, 41, 48, 43, 45, 41, 48, 43, 41, 43, 45, 45, 41, 43, 40, 40};
    const std::vector<Phrase> melody = {
        {{76, 0.5f}, {81, 0.5f}, {84, 0.5f}, {83, 0.5f}, {81, 1}, {76, 1}},
        {{77, 0.5f}, {81, 0.5f}, {84, 0.5f}, {81, 0.5f}, {77, 1}, {84, 1}},
        {{79, 0.5f}, {84, 0.5f}, {88, 0.5f}, {86, 0.5f}, {84, 1}, {79, 1}},
        {{83, 0.5f}, {86, 0.5f}, {83, 0.5f}, {79, 0.5f}, {86, 2}},
        {{76, 0.5f}, {81, 0.5f}, {84, 0.5f}, {88, 0.5f}, {86, 0.5f}, {84, 0.5f}, {83, 0.5f}, {81, 0.5f}},
        {{84, 1}, {81, 0.5f}, {84, 0.5f}, {89, 1}, {88, 1}},
        {{88, 0.5f}, {86, 0.5f}, {84, 0.5f}, {79, 0.5f}, {76, 0.5f}, {79, 0.5f}, {84, 1}},
        {{86, 1.5f}, {83, 0.5f}, {79, 1}, {83, 1}},
        {{81, 1}, {84, 1}, {89, 1}, {88, 1}},
        {{86, 1}, {83, 1}, {79, 1}, {86, 1}},
        {{88, 1.5f}, {86, 0.5f}, {84, 1}, {81, 1}},
        {{81, 0.5f}, {83, 0.5f}, {84, 0.5f}, {86, 0.5f}, {88, 2}},
        {{89, 0.5f}, {88, 0.5f}, {84, 0.5f}, {81, 0.5f}, {89, 0.5f}, {88, 0.5f}, {84, 1}},
        {{86, 0.5f}, {83, 0.5f}, {79, 0.5f}, {83, 0.5f}, {86, 0.5f}, {91, 0.5f}, {86, 1}},
        {{80, 0.5f}, {83, 0.5f}, {88, 0.5f}, {92, 0.5f}, {88, 1}, {83, 1}},
        {{88, 1.5f}, {86, 0.5f}, {83, 0.5f}, {80, 0.5f}, {76, 1}},
    };
    Band band(kBars * 4 * beat);
    // Only the melody goes to the echoed buffer here; the arpeggio is laid on the mix and stays
    // dry.
    SoundBuffer &mix = band.mix, &hats = band.hats, &lead = band.tune;
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * 4 * beat;
        const Chord& c = chords[size_t(bar)];
        const int root = roots[size_t(bar)];
        for (int i = 0; i < 3; ++i)
            Pad(mix, t0, c[size_t(i)] + 12, float(4 * beat - 0.1), 0.035f, -0.5f + 0.5f * i, true);
        // Driving eighths, jumping the octave.
        for (int i = 0; i < 8; ++i)
            Bass(mix, t0 + i * beat * 0.5, root + (i % 2 ? 12 : 0), float(beat * 0.4), 0.17f, true, true);
        // Sixteenth arpeggio through the chord.
        for (int i = 0; i < 16; ++i) {
            // Three chord notes, then the same three an octave up: kAm gives 69, 72, 76, 81, 84,
            // 88 and starts over. Sixteen steps are not a multiple of six, so the last climb stops
            // after four and the next bar begins again from the bottom.
            const int note = c[size_t(i % 3)] + 12 + (i % 6 >= 3 ? 12 : 0);
            Pluck(mix, t0 + i * beat * 0.25, note, i % 4 == 0 ? 0.07f : 0.05f, (i % 2 ? 0.5f : -0.5f), true);
        }
        for (int b = 0; b < 4; ++b) Kick(mix, t0 + b * beat, 0.55f, true);
        Snare(mix, t0 + beat, 0.3f, true);
        Snare(mix, t0 + 3 * beat, 0.3f, true);
        if (bar % 8 == 7) {  // a roll into the next phrase
            // Four hits 0.1 s apart grow from 0.12 to 0.27; the first falls together with the
            // snare on the fourth beat.
            for (int i = 0; i < 4; ++i) Snare(mix, t0 + 3 * beat + i * beat * 0.25, 0.12f + 0.05f * i, true);
        }
        for (int i = 0; i < 16; ++i) Hat(hats, t0 + i * beat * 0.25, i % 2 ? 0.12f : 0.06f, false, true);
        // Open hats fall halfway between the kicks.
        for (int b = 0; b < 4; ++b) Hat(hats, t0 + (b + 0.5) * beat, 0.1f, true, true);
    }
    PlayMelody(melody, beat,
               [&](double at, int note, float len) { Lead(lead, at, note, len * 0.85f, 0.13f, true, true); });
    SoundBuffer& out = band.Finish(beat * 0.5, 0.35f, 6000.0f);
    // Saturation depends on the level going in, so the mix is first brought to a known peak; it
    // also changes the peak, hence the second Normalize.
    out.Normalize(1.0f);
    out.Saturate(2.2f);  // denser and louder than the home tune
    out.Normalize(0.9f);
    return std::move(out);
}

}  // namespace sfx
