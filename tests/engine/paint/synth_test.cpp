/*
 * Checks the sound synthesiser by rendering short tones into buffers and measuring the samples.
 * Most tests build a plain tone with a flat envelope, change the one or two settings under test,
 * add it to a SoundBuffer and then look at loudness, peak or zero crossings in a time window.
 * Effects such as echo, fade and saturation work on what the buffer already holds, so the tone
 * goes in first. The bounds are mostly loose enough for smoothed wave edges, while silence is
 * often checked exactly.
 */
#include "engine/paint/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using engine::Envelope;
using engine::SoundBuffer;
using engine::Tone;
using engine::Wave;

// Upward zero crossings between two times: the frequency of a plain tone times the span.
int Crossings(const SoundBuffer& b, double from, double to, int channel = 0) {
    int n = 0;
    // Starts one past the first frame because each step reads the sample before it. Unlike Rms,
    // the end is not held to the buffer's length, so callers must keep the window inside it.
    for (int i = int(from * b.SampleRate()) + 1; i < int(to * b.SampleRate()); ++i)
        if (b.Sample(i - 1, channel) < 0.0f && b.Sample(i, channel) >= 0.0f) ++n;
    return n;
}

double Rms(const SoundBuffer& b, double from = 0, double to = 1e9, int channel = 0) {
    double sum = 0;
    int n = 0;
    // The smaller value is picked while both are still doubles: the default end of 1e9 seconds
    // times the sample rate would not fit an int.
    const int end = int(std::min<double>(b.Frames(), to * b.SampleRate()));
    for (int i = int(from * b.SampleRate()); i < end; ++i, ++n)
        sum += double(b.Sample(i, channel)) * b.Sample(i, channel);
    // An empty window gives 0 instead of dividing by zero, so a buffer without frames reads as
    // silent.
    return n ? std::sqrt(sum / n) : 0.0;
}

Tone Plain(Wave wave, float hz, float seconds) {
    Tone t;
    t.wave = wave;
    t.freq = hz;
    t.duration = seconds;
    // No attack, decay or release and full sustain: the level stays flat for the whole duration,
    // so measured loudness comes from the wave and its gain alone.
    t.env = {0.0f, 0.0f, 1.0f, 0.0f};
    return t;
}

// The level expected at time t for a note let go at time held, both in seconds from its start.
struct EnvelopeCase {
    float t, held, level;
};

class EnvelopeShape : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeShape, FollowsAttackDecaySustainRelease) {
    const Envelope env{0.1f, 0.2f, 0.5f, 0.4f};
    EXPECT_NEAR(env.At(GetParam().t, GetParam().held), GetParam().level, 1e-4f)
        << "t=" << GetParam().t << " held=" << GetParam().held;
}

// With a decay from 1 to 0.5 over 0.2 s, t = 0.2 is halfway down, at 0.75. The release falls as a
// square: at t = 1.2 half of its 0.4 s is left, so the level is 0.5 * 0.5 * 0.5 = 0.125. A note
// let go at 0.05 releases from the 0.5 its attack had reached, not from the peak.
INSTANTIATE_TEST_SUITE_P(Times, EnvelopeShape,
                         ::testing::Values(EnvelopeCase{-0.1f, 1, 0}, EnvelopeCase{0, 1, 0},
                                           EnvelopeCase{0.05f, 1, 0.5f}, EnvelopeCase{0.1f, 1, 1},
                                           EnvelopeCase{0.2f, 1, 0.75f}, EnvelopeCase{0.6f, 1, 0.5f},
                                           EnvelopeCase{1.2f, 1, 0.5f * 0.25f}, EnvelopeCase{1.4f, 1, 0},
                                           EnvelopeCase{0.45f, 0.05f, 0},  // let go during the attack
                                           EnvelopeCase{0.05f + 0.2f, 0.05f, 0.5f * 0.25f}));

class WavePitch : public ::testing::TestWithParam<Wave> {};

TEST_P(WavePitch, EveryWaveSoundsAtItsFrequency) {
    SoundBuffer b(1.0);
    b.AddTone(Plain(GetParam(), 441.0f, 1.0f), 0.0);
    // At 44100 frames a second one period of 441 Hz is exactly 100 frames. The tolerance of 2
    // covers crossings lost at the ends of the window.
    EXPECT_NEAR(Crossings(b, 0, 1), 441, 2);
    EXPECT_LE(b.Peak(), 0.5f * 1.1f);  // gain 0.5, small overshoot of the smoothed edges at most
    EXPECT_GT(Rms(b), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Waves, WavePitch,
                         ::testing::Values(Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square));

TEST(Synth, AGlideEndsOnItsTargetPitch) {
    Tone t = Plain(Wave::Sine, 200.0f, 1.0f);
    t.freqEnd = 800.0f;
    SoundBuffer b(1.0);
    b.AddTone(t, 0.0);
    // Gliding evenly in pitch, the frequency is 200 * 4^t, which gives about 21 periods in the
    // first tenth of a second and about 75 in the last.
    EXPECT_NEAR(Crossings(b, 0, 0.1), 21, 3);    // still near 200 Hz
    EXPECT_NEAR(Crossings(b, 0.9, 1.0), 76, 4);  // close to 800 Hz by the end (an even glide in pitch)
}

TEST(Synth, NoiseIsRepeatableAndSeededApart) {
    Tone t = Plain(Wave::Noise, 1, 0.2f);
    SoundBuffer a(0.2), b(0.2), c(0.2);
    a.AddTone(t, 0);
    b.AddTone(t, 0);
    t.seed = 99;
    c.AddTone(t, 0);
    // Repeatable means that all samples match exactly, while for another seed one differing sample
    // is enough.
    bool same = true, differs = false;
    for (int i = 0; i < a.Frames(); ++i) {
        same = same && a.Sample(i, 0) == b.Sample(i, 0);
        differs = differs || a.Sample(i, 0) != c.Sample(i, 0);
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differs);
    EXPECT_GT(Rms(a), 0.2);
}

TEST(Synth, TheLowPassFilterTakesOutHighNotes) {
    SoundBuffer open(0.5), closed(0.5);
    Tone t = Plain(Wave::Saw, 4000.0f, 0.5f);
    open.AddTone(t, 0);
    // The saw's lowest partial, 4000 Hz, lies more than three octaves above this cutoff, so hardly
    // anything of it may pass.
    t.cutoff = 300.0f;
    closed.AddTone(t, 0);
    EXPECT_LT(Rms(closed), Rms(open) * 0.15);
    t.cutoffEnd = 12000.0f;  // a sweep that opens up
    SoundBuffer sweep(0.5);
    sweep.AddTone(t, 0);
    EXPECT_GT(Rms(sweep, 0.4, 0.5), Rms(sweep, 0.0, 0.1) * 2);
}

TEST(Synth, WrappedNotesComeInAgainAtTheStart) {
    SoundBuffer cut(1.0), looped(1.0);
    const Tone t = Plain(Wave::Sine, 440.0f, 0.5f);
    // The tone runs from 0.75 to 1.25 s in a buffer of 1 s. Without wrapping the last quarter
    // second is dropped; with it, that part lands at 0 to 0.25 s, which covers the window measured
    // below.
    cut.AddTone(t, 0.75);
    looped.AddTone(t, 0.75, 0.0f, true);
    EXPECT_EQ(Rms(cut, 0, 0.2), 0.0);
    EXPECT_GT(Rms(looped, 0, 0.2), 0.2);
    EXPECT_NEAR(Rms(looped, 0.8, 1.0), Rms(cut, 0.8, 1.0), 1e-6);
}

TEST(Synth, PanningPlacesTheNote) {
    SoundBuffer b(0.2, 44100, 2);
    b.AddTone(Plain(Wave::Sine, 440.0f, 0.2f), 0, -1.0f);
    EXPECT_GT(Rms(b, 0, 1, 0), 0.3);
    EXPECT_LT(Rms(b, 0, 1, 1), 1e-4);
    SoundBuffer centre(0.2, 44100, 2);
    centre.AddTone(Plain(Wave::Sine, 440.0f, 0.2f), 0, 0.0f);
    EXPECT_NEAR(Rms(centre, 0, 1, 0), Rms(centre, 0, 1, 1), 1e-4);
}

TEST(Synth, EchoRepeatsLaterAndSofter) {
    SoundBuffer b(1.0);
    b.AddTone(Plain(Wave::Sine, 1000.0f, 0.05f), 0);
    // The first repeat comes after 0.3 s at the mix level of 1.0, as loud as the tone; the next
    // one, at 0.6 s, is scaled by the feedback of 0.5.
    b.Echo(0.3, 0.5f, 1.0f);
    const double first = Rms(b, 0.0, 0.05), echo1 = Rms(b, 0.3, 0.35), echo2 = Rms(b, 0.6, 0.65);
    EXPECT_NEAR(echo1, first, first * 0.02);
    EXPECT_NEAR(echo2, first * 0.5, first * 0.02);
    EXPECT_LT(Rms(b, 0.1, 0.25), 1e-6);
}

TEST(Synth, ClipsAreClampedNeverWrapped) {
    SoundBuffer b(0.1);
    Tone loud = Plain(Wave::Square, 100.0f, 0.1f);
    loud.gain = 3.0f;
    b.AddTone(loud, 0);
    const engine::AudioClipData clip = b.ToClip();
    ASSERT_EQ(clip.samples.size(), size_t(b.Frames()));
    EXPECT_EQ(clip.sampleRate, 44100);
    // A period is 441 frames, so the third one starts at frame 882 and its first half lasts until
    // about 1102. The range checked stays clear of the edges, where the level passes through zero.
    for (size_t i = 1000; i < 1100; ++i)
        EXPECT_EQ(std::abs(clip.samples[i]), 32767);  // first half-wave, high
    b.Normalize(0.5f);
    EXPECT_NEAR(b.Peak(), 0.5f, 1e-5f);
    // Silence has no peak to scale up to the target, so it must stay at exactly 0 and not turn
    // into NaN.
    SoundBuffer silent(0.1);
    silent.Normalize(0.9f);
    EXPECT_EQ(silent.Peak(), 0.0f);
}

TEST(Synth, FadeOutEndsInSilence) {
    SoundBuffer b(0.5);
    b.AddTone(Plain(Wave::Square, 300.0f, 0.5f), 0);
    b.FadeOut(0.1);
    EXPECT_EQ(b.Sample(b.Frames() - 1, 0), 0.0f);
    EXPECT_LT(Rms(b, 0.45, 0.5), Rms(b, 0.0, 0.3) * 0.5);
    EXPECT_NEAR(Rms(b, 0.0, 0.3), 0.5, 0.01);  // the rest untouched
    b.FadeOut(10.0);                           // longer than the sound: all of it fades
    EXPECT_LT(Rms(b, 0.0, 0.05), 0.01);
}

TEST(Synth, SaturationLiftsTheQuietAndKeepsTheTop) {
    SoundBuffer b(0.2);
    Tone t = Plain(Wave::Sine, 200.0f, 0.2f);
    t.gain = 1.0f;
    b.AddTone(t, 0);
    const double before = Rms(b);
    b.Saturate(3.0f);
    // A full-scale sine has an RMS of about 0.707, so this asks for at least 0.85 with the peak
    // still at 1.
    EXPECT_GT(Rms(b), before * 1.2);
    EXPECT_LE(b.Peak(), 1.0f);
    EXPECT_GT(b.Peak(), 0.99f);
}

TEST(Synth, ACacheGivesTheSameSamplesAsRenderingAfresh) {
    // Declared ahead of the buffers so that it is destroyed after the one that was given its
    // address.
    engine::ToneCache cache;
    SoundBuffer plain(1.0, 44100, 2), cached(1.0, 44100, 2);
    cached.RenderThrough(&cache);
    Tone t = Plain(Wave::Saw, 330.0f, 0.3f);
    t.cutoff = 2000;
    t.cutoffEnd = 300;
    for (double at : {0.0, 0.4, 0.8}) {  // the last one wraps
        plain.AddTone(t, at, -0.3f, true);
        cached.AddTone(t, at, -0.3f, true);
    }
    // Three placements of one tone share a single entry, so the start time is not part of what
    // tells entries apart; a change of 1 Hz below is.
    EXPECT_EQ(cache.Size(), 1u);
    for (int i = 0; i < plain.Frames(); ++i)
        for (int c = 0; c < 2; ++c) ASSERT_NEAR(plain.Sample(i, c), cached.Sample(i, c), 1e-6f) << i;
    t.freq = 331.0f;
    cached.AddTone(t, 0.0);
    EXPECT_EQ(cache.Size(), 2u);
}

TEST(Synth, DegenerateInputStaysSilentAndSafe) {
    SoundBuffer empty(0.0);
    empty.AddTone(Plain(Wave::Sine, 440, 1), 0, 0, true);
    empty.Echo(0.1, 0.5f, 0.5f, true);
    EXPECT_EQ(empty.ToClip().samples.size(), 0u);
    SoundBuffer b(0.1);
    b.AddTone(Plain(Wave::Sine, 440, 0), 0);   // no length
    // It would end at -4 s, so no part of it reaches the buffer.
    b.AddTone(Plain(Wave::Sine, 440, 1), -5);  // long before the start
    EXPECT_EQ(b.Peak(), 0.0f);
    // Three semitones above 440 Hz: 440 * 2^(3/12) = 523.25.
    EXPECT_NEAR(engine::NoteHz(3), 523.25f, 0.01f);
}

}  // namespace
