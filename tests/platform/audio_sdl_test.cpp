#include "platform/audio_sdl.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using platform::AudioMixer;

namespace {

constexpr int kRate = 1000;  // a small output rate keeps the numbers readable

// A clip whose every sample is `value` (of full scale), `frames` long.
std::shared_ptr<engine::AudioClipData> Constant(float value, int frames, int rate = kRate, int channels = 1) {
    auto c = std::make_shared<engine::AudioClipData>();
    c->sampleRate = rate;
    c->channels = channels;
    // Samples are interleaved, so there is one per channel in each frame. The cast drops the
    // fraction: 0.5 becomes 16383, which is why the tests compare with a tolerance of 1e-3.
    c->samples.assign(static_cast<size_t>(frames) * channels, static_cast<std::int16_t>(value * 32767));
    return c;
}

std::vector<float> Mix(AudioMixer& m, int frames) {
    // Output is stereo, left at even and right at odd indexes. The 99 is far outside full scale,
    // so a sample that the mixer left unwritten would show, also when silence is expected.
    std::vector<float> out(2 * frames, 99.0f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, AddsVoicesAtTheirVolumesAndClips) {
    AudioMixer m(kRate);
    m.Add(Constant(0.5f, 100), false, 0.5f);
    auto out = Mix(m, 10);
    EXPECT_NEAR(out[0], 0.25f, 1e-3);
    EXPECT_NEAR(out[1], 0.25f, 1e-3);  // a mono clip plays on both sides
    m.Add(Constant(0.9f, 100), false, 1.0f);
    m.Add(Constant(0.9f, 100), false, 1.0f);
    out = Mix(m, 10);
    // The sum would be 0.25 + 0.9 + 0.9 = 2.05, and it is held at 1.
    EXPECT_FLOAT_EQ(out[4], 1.0f);  // three voices together stay inside full scale
}

TEST(AudioMixerTest, NothingPlayingIsSilence) {
    AudioMixer m(kRate);
    for (float s : Mix(m, 16)) EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixerTest, AClipEndsAndALoopGoesOn) {
    AudioMixer m(kRate);
    const int once = m.Add(Constant(0.5f, 50), false, 1);
    const int loop = m.Add(Constant(0.5f, 50), true, 1);
    Mix(m, 40);
    EXPECT_TRUE(m.IsPlaying(once));
    // 40 + 20 = 60 frames is past the 50 of the clip.
    Mix(m, 20);
    EXPECT_FALSE(m.IsPlaying(once));
    EXPECT_TRUE(m.IsPlaying(loop));
    // This block runs over the loop's end several times; its last frame must still carry sound.
    auto out = Mix(m, 200);
    EXPECT_NEAR(out[2 * 199], 0.5f, 1e-3);
    // The finished voice is gone from the count, not merely silent.
    EXPECT_EQ(m.voices(), 1u);
}

TEST(AudioMixerTest, StopAndVolumeGlideInsteadOfClicking) {
    AudioMixer m(48000);
    const int v = m.Add(Constant(1.0f, 48000), true, 1);
    Mix(m, 10);
    m.Stop(v);
    EXPECT_FALSE(m.IsPlaying(v));  // at once, for the game
    auto out = Mix(m, 48);
    EXPECT_GT(out[0], 0.9f);  // the sound itself fades over a few milliseconds
    EXPECT_LT(out[2 * 47], out[0]);
    Mix(m, 48000 / 50);
    EXPECT_EQ(m.voices(), 0u);

    const int w = m.Add(Constant(1.0f, 48000), true, 1);
    m.SetVolume(w, 0.2f);
    out = Mix(m, 2000);
    EXPECT_GT(out[0], 0.9f);
    EXPECT_NEAR(out[2 * 1999], 0.2f, 1e-3);
}

TEST(AudioMixerTest, ClipsAtAnotherRateKeepTheirLength) {
    AudioMixer m(2 * kRate);
    const int v = m.Add(Constant(0.5f, 100, kRate), false, 1);
    // 100 frames at 1000 Hz last 0.1 s, which is 200 frames at this output rate of 2000 Hz. So the
    // clip still plays after 190 and is over after 210.
    Mix(m, 190);
    EXPECT_TRUE(m.IsPlaying(v));
    Mix(m, 20);
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixerTest, StereoClipsKeepTheirSides) {
    AudioMixer m(kRate);
    auto c = Constant(0, 10, kRate, 2);
    // Only the left samples are set, to half of full scale; the right ones stay zero and must come
    // out as exactly zero.
    for (size_t i = 0; i < c->samples.size(); i += 2) c->samples[i] = 16384;
    m.Add(c, false, 1);
    auto out = Mix(m, 4);
    EXPECT_NEAR(out[0], 0.5f, 1e-3);
    EXPECT_EQ(out[1], 0.0f);
}

TEST(AudioMixerTest, CrowdedEffectsMakeRoomButTheMusicStays) {
    AudioMixer m(kRate);
    const int music = m.Add(Constant(0.1f, 100), true, 1);
    std::vector<int> effects;
    for (size_t i = 0; i < AudioMixer::kMaxVoices + 3; ++i)
        effects.push_back(m.Add(Constant(0.1f, 100), false, 1));
    EXPECT_EQ(m.voices(), AudioMixer::kMaxVoices);
    EXPECT_TRUE(m.IsPlaying(music));
    EXPECT_FALSE(m.IsPlaying(effects[0]));
    EXPECT_TRUE(m.IsPlaying(effects.back()));
}

TEST(AudioMixerTest, BrokenClipsGetAnIdButNeverPlay) {
    AudioMixer m(kRate);
    auto odd = std::make_shared<engine::AudioClipData>();
    odd->channels = 0;
    for (auto clip :
         {std::shared_ptr<engine::AudioClipData>(), std::make_shared<engine::AudioClipData>(), odd}) {
        const int id = m.Add(clip, true, 1);
        EXPECT_GT(id, 0);
        EXPECT_FALSE(m.IsPlaying(id));
    }
    EXPECT_EQ(m.voices(), 0u);
}

TEST(AudioMixerTest, SkippingTimeEndsClipsWithoutMixing) {
    AudioMixer m(kRate);
    const int v = m.Add(Constant(0.5f, 100), false, 1);
    const int loop = m.Add(Constant(0.5f, 100), true, 1);
    m.Skip(0.05);
    EXPECT_TRUE(m.IsPlaying(v));
    // 0.05 + 0.06 s makes 110 ms, past the clip's 100 ms.
    m.Skip(0.06);
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_TRUE(m.IsPlaying(loop));
}

// SDL's dummy output drains the stream in real time on its own thread.
TEST(SdlAudioTest, PlaysThroughTheOutputThreadAndFallsBackWithoutOne) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = platform::OpenAudioOrHeadless();
    auto* sdl = dynamic_cast<platform::SdlAudio*>(audio.get());
    ASSERT_NE(sdl, nullptr);
    const int voice = sdl->Play(engine::AudioClip{"Blip", Constant(0.3f, 4800, 48000)}, false, 1);
    const int music = sdl->Play(engine::AudioClip{"MainMusic", Constant(0.1f, 4800, 48000)}, true, 1);
    for (int i = 0; i < 20; ++i) sdl->PlayOneShot(engine::AudioClip{"Click", Constant(0.1f, 100, 48000)}, 1);
    // The loop plays on however long the output takes; the short voice may already be over on a
    // loaded machine, so only its end is waited for (a bound for a stuck output, not a pace).
    EXPECT_TRUE(sdl->IsPlaying(music));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sdl->IsPlaying(voice) && std::chrono::steady_clock::now() < until) {
        sdl->SetVolume(music, 0.5f);  // the game's thread and the output thread at once
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(sdl->IsPlaying(voice));
    EXPECT_TRUE(sdl->IsPlaying(music));
    sdl->Stop(music);
    EXPECT_FALSE(sdl->IsPlaying(music));

    // Music made while the game starts comes without samples; the output asks for them once.
    int asked = 0;
    sdl->SetLateSamples([&](const std::string& name) -> std::shared_ptr<const engine::AudioClipData> {
        ++asked;
        return name == "MainMusic" ? Constant(0.1f, 4800, 48000) : nullptr;
    });
    const auto none = std::make_shared<engine::AudioClipData>();
    const int late = sdl->Play(engine::AudioClip{"MainMusic", none}, true, 1);
    EXPECT_TRUE(sdl->IsPlaying(late));
    sdl->Stop(late);
    EXPECT_TRUE(sdl->IsPlaying(sdl->Play(engine::AudioClip{"MainMusic", none}, true, 1)));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(sdl->IsPlaying(sdl->Play(engine::AudioClip{"Unknown", nullptr}, true, 1)));
    audio.reset();

    setenv("SDL_AUDIODRIVER", "no-such-output", 1);
    auto fallback = platform::OpenAudioOrHeadless();
    EXPECT_NE(dynamic_cast<engine::HeadlessAudio*>(fallback.get()), nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
