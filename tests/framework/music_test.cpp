/*
 * Runs the music player on simulated frames and checks how it changes tracks, how its on/off
 * setting acts, and what reaches the audio output. Most tests first call Settle to get past the
 * opening fade, then act and step time forward. They judge the result by the source's volume, by
 * the loop that is sounding and by the log of plays. Reading that log also empties it, so a test
 * sees only the tracks started since the last read.
 */
#include "framework/music.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/engine.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/framework_objects.hpp"
#include "tests/framework/dialog_test_fixture.hpp"

namespace {

using testing_support::FrameworkUiTest;

constexpr double kFrame = 1.0 / 60;

class MusicTest : public FrameworkUiTest {
  protected:
    Music& music() { return *objects.music; }
    // Dereferences audioSource, so it must not be called once a test has set that pointer to null.
    engine::AudioSource& source() { return *music().audioSource; }
    // Starts a track and lets its switch finish.
    void Settle(Music::Type type) {
        // The wait outlasts the 0.5 s fade, and taking the log drops this track's own start from
        // later checks.
        music().Play(type);
        Seconds(0.6);
        audio().TakePlayed();
    }
    // The source's volume each time it changed over `seconds`, with the time since `t0`.
    struct Step {
        double at;
        float volume;
    };
    // Compares against the volume at the moment of the call, so a change made before it is not
    // reported. Adding 0.5 rounds the frame count: 0.7 s gives 42 frames even if the product falls
    // slightly below that.
    std::vector<Step> WatchVolume(double t0, double seconds) {
        std::vector<Step> steps;
        float last = source().volume;
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            Frames(1);
            // The assignment inside the braces also moves `last` on, so each volume is recorded
            // once, when it first appears.
            if (source().volume != last) steps.push_back({engine.time() - t0, last = source().volume});
        }
        return steps;
    }
    std::vector<std::string> TracksStarted() {
        std::vector<std::string> out;
        // One-shot effects share this log with the tracks, so they are filtered out.
        for (auto& p : audio().TakePlayed())
            if (!p.oneShot) out.push_back(p.name);
        return out;
    }
};

TEST_F(MusicTest, ASwitchFromFullVolumeFadesInFiveStepsThenStartsTheNewTrackAtFullVolume) {
    Settle(Music::Type::MainMusic);
    ASSERT_EQ(audio().CurrentLoop(), "MainMusic");
    const double t0 = engine.time();
    music().Play(Music::Type::SpeedX2);
    EXPECT_FLOAT_EQ(source().volume, 0.8f);                  // the first step comes at once
    EXPECT_EQ(music().currentType, Music::Type::MainMusic);  // changes only after the fade
    const auto steps = WatchVolume(t0, 0.7);
    // The drop to 0.8 happened inside Play, before watching began. What remains is four steps
    // down, reaching silence at 0.4 s, and the jump to full volume at 0.5 s.
    const float volumes[] = {0.6f, 0.4f, 0.2f, 0.0f, 1.0f};
    ASSERT_EQ(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i].at, 0.1 * (i + 1), kFrame + 1e-9) << "step " << i;
        EXPECT_NEAR(steps[i].volume, volumes[i], 1e-5) << "step " << i;
        // The tolerance above would accept a tiny negative volume left by rounding; this does not.
        EXPECT_GE(steps[i].volume, 0.0f);
    }
    EXPECT_EQ(music().currentType, Music::Type::SpeedX2);
    EXPECT_EQ(source().clip.name, "SpeedX2");
    EXPECT_EQ(audio().CurrentLoop(), "SpeedX2");
    EXPECT_EQ(TracksStarted(), std::vector<std::string>{"SpeedX2"});
}

TEST_F(MusicTest, TheSameTrackWhilePlayingDoesNothing) {
    Settle(Music::Type::MainMusic);
    music().Play(Music::Type::MainMusic);
    // The call without a type must leave the running track alone too.
    music().Play();
    EXPECT_FLOAT_EQ(source().volume, 1);
    Seconds(0.6);
    EXPECT_EQ(TracksStarted(), std::vector<std::string>{});
    EXPECT_EQ(audio().CurrentLoop(), "MainMusic");
}

TEST_F(MusicTest, NoneIsNoTrack) {
    music().Play(Music::Type::None);
    Seconds(0.6);
    EXPECT_EQ(music().currentType, Music::Type::None);
    EXPECT_EQ(TracksStarted(), std::vector<std::string>{});
}

TEST_F(MusicTest, OffStopsTheTrackAndOnFadesTheSilentSourceThenRestartsIt) {
    Settle(Music::Type::MainMusic);
    music().SetEnabled(false, true);
    EXPECT_EQ(audio().CurrentLoop(), "");
    // The default passed is true, so reading false proves that the setting was really stored.
    EXPECT_FALSE(CPlayerPrefs::GetBool(Music::kEnabledKey, true));
    const double t0 = engine.time();
    music().SetEnabled(true, true);
    const auto steps = WatchVolume(t0, 0.7);
    // As in a switch between tracks, five changes are seen after the call and the last comes at
    // 0.5 s, even though nothing was sounding.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_NEAR(steps.back().at, 0.5, kFrame + 1e-9);
    EXPECT_EQ(audio().CurrentLoop(), "MainMusic");
    EXPECT_EQ(TracksStarted(), std::vector<std::string>{"MainMusic"});
}

TEST_F(MusicTest, WithMusicOffASwitchStillFadesAndChangesTheTrackButPlaysNothingUntilOn) {
    Settle(Music::Type::MainMusic);
    music().SetEnabled(false, true);
    music().Play(Music::Type::SpeedX2);
    Seconds(0.6);
    EXPECT_EQ(music().currentType, Music::Type::SpeedX2);
    // The clip is exchanged even while music is off, which is why switching on later starts
    // SpeedX2 and not the old track.
    EXPECT_EQ(source().clip.name, "SpeedX2");
    EXPECT_FLOAT_EQ(source().volume, 1);
    EXPECT_EQ(TracksStarted(), std::vector<std::string>{});
    music().SetEnabled(true, true);
    Seconds(0.6);
    EXPECT_EQ(audio().CurrentLoop(), "SpeedX2");
}

TEST_F(MusicTest, StoringTheSwitchWithoutUpdatingLeavesTheTrackPlaying) {
    Settle(Music::Type::MainMusic);
    music().SetEnabled(false, false);
    EXPECT_EQ(audio().CurrentLoop(), "MainMusic");
    // IsMuted follows the stored setting, not the source, which is still sounding here.
    EXPECT_TRUE(music().IsMuted());
}

TEST_F(MusicTest, TwoSwitchesToTheSameTrackDuringAFadeBothEndOnIt) {
    Settle(Music::Type::MainMusic);
    music().Play(Music::Type::SpeedX2);
    // At 0.15 s the first fade is partly done, so the second one starts from a lowered volume.
    Seconds(0.15);
    music().Play(Music::Type::SpeedX2);  // currentType has not changed yet: a second routine
    float lowest = 1;
    // Sixty frames are one second, enough for both fades to end. The lowest volume is tracked
    // because two routines lowering the same source could take it below zero.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lowest = std::min(lowest, source().volume);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_EQ(music().currentType, Music::Type::SpeedX2);
    EXPECT_FLOAT_EQ(source().volume, 1);
    EXPECT_EQ(audio().CurrentLoop(), "SpeedX2");
}

TEST_F(MusicTest, WithoutAnAudioSourceSettingsChangeNothingElse) {
    // The setting must still be stored and read back without a source, and Play must do nothing
    // harmful.
    music().audioSource = nullptr;
    music().SetEnabled(false, true);
    music().SetEnabled(true, true);
    music().Play(Music::Type::MainMusic);
    Seconds(0.6);
    EXPECT_TRUE(music().IsEnabled());
    EXPECT_EQ(TracksStarted(), std::vector<std::string>{});
}

}  // namespace
