/*
 * Generates the game's sounds by name and measures their raw samples, so the checks need no
 * playback. Rms gives the loudness of a stretch of samples; Fingerprint builds on it to tell
 * effects apart, and OnsetsPerSecond builds on it to compare how busy the two music loops are. The
 * limits are in sample units, frames or seconds, and stereo samples alternate between the two
 * channels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/audio_clip.hpp"
#include "game/audio/game_sounds.hpp"

namespace {

using engine::AudioClipData;

// The order matters: the name test compares this list, with the two music names appended, element
// by element.
const std::vector<std::string> kEffects = {"Goal", "Merge",    "Return",  "Start", "Unswap",
                                           "Buy",  "MergeNew", "LevelUp", "Click"};

// The bounds index samples, not frames, so a stereo range covers both channels. The end is clamped
// to the clip, and an empty range gives 0 instead of dividing by zero.
double Rms(const AudioClipData& c, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, c.samples.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(c.samples[i]) * c.samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// A sound's fingerprint: its loudness over ten slices of its length and how bright it is.
std::vector<double> Fingerprint(const AudioClipData& c) {
    std::vector<double> f;
    const size_t n = c.samples.size();
    // Dividing by the whole clip's loudness leaves only the shape, so a quieter copy of a sound
    // doesn't pass as a different one. The tiny addend keeps a silent clip from dividing by zero.
    const double whole = Rms(c) + 1e-9;
    for (int s = 0; s < 10; ++s) f.push_back(Rms(c, n * s / 10, n * (s + 1) / 10) / whole);
    size_t crossings = 0;
    for (size_t i = 1; i < n; ++i) crossings += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
    // Sign changes per sample times 40: a 1000 Hz tone at 44100 Hz mono crosses zero about 2000
    // times a second, giving roughly 1.8.
    f.push_back(4.0 * double(crossings) / double(n) * 10);  // brightness, weighted to count as much as shape
    f.push_back(c.lengthSeconds() * 3);
    return f;
}

// Beats: how often the loudness jumps up sharply, per second.
double OnsetsPerSecond(const AudioClipData& c) {
    const size_t hop = size_t(c.sampleRate / 100) * c.channels;  // 10 ms
    std::vector<double> energy;
    for (size_t i = 0; i + hop <= c.samples.size(); i += hop) energy.push_back(Rms(c, i, i + hop));
    int onsets = 0;
    for (size_t i = 4; i < energy.size(); ++i) {
        // The hop just before this one is left out of the average, so an attack spread over two
        // hops still stands out.
        const double before = (energy[i - 4] + energy[i - 3] + energy[i - 2]) / 3;
        // Only the hop that first passes the threshold counts. With an average of 1000 the
        // threshold is 1600, so 1500 followed by 1700 is one onset. The fixed 200 keeps ripples in
        // near silence from counting.
        if (energy[i] > before * 1.4 + 200 && energy[i - 1] <= before * 1.4 + 200) ++onsets;
    }
    return onsets / c.lengthSeconds();
}

TEST(GameSounds, NamesAreTheGamesOwn) {
    const auto& names = GameSoundNames();
    std::vector<std::string> all(names.begin(), names.end());
    std::vector<std::string> expected = kEffects;
    expected.push_back("MainMusic");
    expected.push_back("SpeedX2");
    EXPECT_EQ(all, expected);
    EXPECT_EQ(kButtonClickSound, "Click");
    EXPECT_TRUE(IsGameMusic("SpeedX2"));
    EXPECT_FALSE(IsGameMusic("Goal"));
    // Lookup is exact: case, a trailing space or a near miss must yield no clip.
    for (const char* unknown : {"", "goal", "Music", "Button", "Goal ", "SpeedX3"})
        EXPECT_FALSE(GenerateGameSound(unknown).has_value()) << unknown;
}

TEST(GameSounds, EffectsAreAudibleCleanAndShort) {
    for (const std::string& name : kEffects) {
        const auto clip = GenerateGameSound(name);
        ASSERT_TRUE(clip.has_value()) << name;
        EXPECT_EQ(clip->sampleRate, 44100) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_GT(clip->lengthSeconds(), 0.03) << name;
        EXPECT_LT(clip->lengthSeconds(), 2.0) << name;
        EXPECT_GT(Rms(*clip), 1500) << name << " is too quiet";
        const auto [lo, hi] = std::minmax_element(clip->samples.begin(), clip->samples.end());
        EXPECT_LT(std::max(-int(*lo), int(*hi)), 32767) << name << " clips";
        // It ends in silence, so that it never clicks off.
        EXPECT_LT(std::abs(clip->samples.back()), 200) << name;
    }
}

TEST(GameSounds, EveryEffectSoundsUnlikeEveryOther) {
    std::map<std::string, std::vector<double>> prints;
    for (const std::string& name : kEffects) prints[name] = Fingerprint(*GenerateGameSound(name));
    // Starting the inner loop after the outer one compares each pair once, 36 pairs for nine
    // effects.
    for (auto a = prints.begin(); a != prints.end(); ++a) {
        for (auto b = std::next(a); b != prints.end(); ++b) {
            double d = 0;
            for (size_t i = 0; i < a->second.size(); ++i) d += std::pow(a->second[i] - b->second[i], 2);
            EXPECT_GT(std::sqrt(d), 0.5) << a->first << " and " << b->first << " sound alike";
        }
    }
}

TEST(GameSounds, EffectsRepeatExactly) {
    for (const char* name : {"Merge", "Buy", "Click"}) {
        EXPECT_EQ(GenerateGameSound(name)->samples, GenerateGameSound(name)->samples) << name;
    }
}

// Both loops in one test: making music is the slow part.
TEST(GameSounds, MusicLoopsAreSeamlessTheBoostFasterAndFiercer) {
    const auto main = GenerateGameSound("MainMusic");
    const auto boost = GenerateGameSound("SpeedX2");
    ASSERT_TRUE(main && boost);
    for (const AudioClipData* c : {&*main, &*boost}) {
        EXPECT_EQ(c->sampleRate, 44100);
        EXPECT_EQ(c->channels, 2);
        EXPECT_GE(c->lengthSeconds(), 20.0);
        EXPECT_LE(c->lengthSeconds(), 40.0);
        EXPECT_EQ(c->samples.size() % 2, 0u);
        const auto [lo, hi] = std::minmax_element(c->samples.begin(), c->samples.end());
        EXPECT_LT(std::max(-int(*lo), int(*hi)), 32767) << "music clips";
        // No seam: the jump from the last frame to the first is no bigger than the music's own steps.
        std::vector<int> steps;
        for (size_t i = 2; i < c->samples.size(); i += 2)
            steps.push_back(std::abs(c->samples[i] - c->samples[i - 2]));
        // Only the 99th percentile has to land in its sorted place, so a full sort isn't needed;
        // the next line must read the same index.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int typical = steps[steps.size() * 99 / 100];
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_LE(std::abs(c->samples[size_t(ch)] - c->samples[c->samples.size() - 2 + size_t(ch)]),
                      typical);
        // and the loop plays all the way through, no silent stretch
        const size_t second = size_t(c->sampleRate) * 2;
        for (size_t i = 0; i + second <= c->samples.size(); i += second)
            EXPECT_GT(Rms(*c, i, i + second), 1000);
    }
    EXPECT_NE(main->lengthSeconds(), boost->lengthSeconds());
    EXPECT_GT(OnsetsPerSecond(*boost), OnsetsPerSecond(*main) * 1.2) << "the boost track should be busier";
    EXPECT_GT(Rms(*boost), Rms(*main) * 1.3) << "the boost track should be more intense";
}

}  // namespace
