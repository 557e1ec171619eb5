/*
 * Checks the player of short effects and button clicks: which clip each effect uses, at what
 * volume, and how the stored on/off setting silences it. Tests call the player from the shared
 * fixture and read what the audio output recorded. The setting lives in the preferences, so one
 * test destroys the player and builds another to see it read back. Only one player may exist at a
 * time, reachable through Sound::instance.
 */
#include "framework/sound.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/scene.hpp"
#include "engine/storage/prefs_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/framework_objects.hpp"
#include "framework/music.hpp"
#include "tests/framework/dialog_test_fixture.hpp"

namespace {

using testing_support::FrameworkUiTest;
using Names = std::vector<std::string>;

class SoundTest : public FrameworkUiTest {
  protected:
    Sound& sound() { return *objects.sound; }
};

// Both settings count as on while their keys are absent, and asking for them must not write the
// keys.
TEST_F(SoundTest, AFreshInstallHasEffectsAndMusicOnWithoutStoringAnything) {
    EXPECT_TRUE(sound().IsEnabled());
    EXPECT_FALSE(sound().IsMuted());
    EXPECT_TRUE(objects.music->IsEnabled());
    EXPECT_FALSE(CPlayerPrefs::HasKey(Sound::kEnabledKey));
    EXPECT_FALSE(CPlayerPrefs::HasKey(Music::kEnabledKey));
    EXPECT_FALSE(sound().audioSource->mute);
}

struct EffectCase {
    Sound::Others type;
    const char* clip;
};

// Inherits the fixture and adds a parameter, so each effect runs as a test of its own with a fresh
// fixture.
class SoundEffectTest : public SoundTest, public testing::WithParamInterface<EffectCase> {};

TEST_P(SoundEffectTest, PlaysItsOwnClipAsAOneShotAtTheGivenVolume) {
    sound().Play(GetParam().type, 1);
    const auto played = audio().TakePlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, GetParam().clip);
    EXPECT_TRUE(played[0].oneShot);
    EXPECT_FLOAT_EQ(played[0].volume, 1);
}

// The clip name becomes the end of the test's name, so it must be unique in this list and hold
// only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Others, SoundEffectTest,
    testing::Values(EffectCase{Sound::Others::Goal, "Goal"}, EffectCase{Sound::Others::Merge, "Merge"},
                    EffectCase{Sound::Others::Return, "Return"}, EffectCase{Sound::Others::Start, "Start"},
                    EffectCase{Sound::Others::Unswap, "Unswap"}, EffectCase{Sound::Others::Buy, "Buy"},
                    EffectCase{Sound::Others::MergeNew, "MergeNew"},
                    EffectCase{Sound::Others::LevelUp, "LevelUp"}),
    [](const auto& info) { return std::string(info.param.clip); });

// PlayButton takes no volume. The first click plays at 1, then Buy at 0.5 lowers the volume, and
// the click after it plays at 0.5 as well.
TEST_F(SoundTest, TheButtonClickPlaysAtTheVolumeOfTheLastEffect) {
    sound().PlayButton(Sound::Button::Default);
    sound().Play(Sound::Others::Buy, 0.5f);
    sound().PlayButton(Sound::Button::Default);
    const auto played = audio().TakePlayed();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "Click");
    EXPECT_FLOAT_EQ(played[0].volume, 1);
    EXPECT_FLOAT_EQ(played[2].volume, 0.5f);
}

TEST_F(SoundTest, SwitchingOffStoresTheSettingAndSilencesWhatIsPlayedMeanwhile) {
    sound().SetEnabled(false);
    EXPECT_FALSE(CPlayerPrefs::GetBool(Sound::kEnabledKey, true));
    EXPECT_TRUE(sound().IsMuted());
    sound().Play(Sound::Others::Merge, 1);
    // The static form of the click must obey the setting too.
    Sound::PlayButtonSound();
    EXPECT_EQ(Sounds(), Names{});
    sound().SetEnabled(true);
    sound().Play(Sound::Others::Merge, 1);
    // A single Merge shows that the effect asked for while off was dropped, not held back until
    // the sound returned.
    EXPECT_EQ(Sounds(), Names{"Merge"});
}

TEST_F(SoundTest, TheStoredSwitchHoldsForTheNextRunWithEncryptionOn) {
    sound().SetEnabled(false);
    objects.music->SetEnabled(false, false);
    // Stored as encrypted text, not as a bare integer.
    EXPECT_NE(prefs->GetString(Sound::kEnabledKey, ""), "");
    // Another run reads it back at start.
    scene().Destroy(sound().gameObject());
    // The old player must be gone and the instance null before another is built, because a second
    // player removes itself.
    Frames(1);
    ASSERT_EQ(Sound::instance, nullptr);
    Sound* again = FrameworkObjects::BuildSound(scene());
    // The new player gets a frame to start, in which it applies the stored setting to its source.
    Frames(1);
    EXPECT_FALSE(again->IsEnabled());
    EXPECT_TRUE(again->audioSource->mute);
    // This is still the same music object, so the check covers its setting and not a rebuilt
    // player.
    EXPECT_FALSE(objects.music->IsEnabled());
}

TEST_F(SoundTest, AMissingClipIsSkippedNotPlayed) {
    // Two clips remain, which leaves LevelUp without one; clearing buttonClips does the same to
    // the click.
    sound().otherClips.resize(2);
    sound().Play(Sound::Others::LevelUp, 1);
    sound().buttonClips.clear();
    sound().PlayButton(Sound::Button::Default);
    EXPECT_EQ(Sounds(), Names{});
}

TEST_F(SoundTest, ASecondPlayerRemovesItself) {
    engine::GameObject* o = scene().CreateObject("Another");
    o->AddComponent<Sound>();
    // No frame has passed: the newcomer is already marked destroyed when AddComponent returns, and
    // the first player stays the instance.
    EXPECT_TRUE(o->destroyed());
    EXPECT_EQ(Sound::instance, &sound());
}

}  // namespace
