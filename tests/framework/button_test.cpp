/*
 * Checks the click sound of buttons, the image of two-state buttons and the switches that keep the
 * sound and music settings. Make() builds a button, runs one frame to start it and throws away the
 * sounds played so far, so a test sees those of its own clicks. A switch takes its state from the
 * preferences when it starts, so a stored value has to be written before Make() is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/audio.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/button_music_toggle.hpp"
#include "framework/button_sound_toggle.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/framework_objects.hpp"
#include "framework/music.hpp"
#include "framework/my_button.hpp"
#include "framework/sound.hpp"
#include "framework/t_button.hpp"
#include "tests/framework/dialog_test_fixture.hpp"

namespace {

using testing_support::FrameworkUiTest;
using Names = std::vector<std::string>;

class ButtonTest : public FrameworkUiTest {
  protected:
    // A button object with the behaviour T, started.
    template <class T>
    T* Make() {
        T* behaviour = nullptr;
        scene().Build([&] {
            engine::GameObject* o = scene().CreateObject("Button");
            o->AddComponent<engine::UIButton>();
            behaviour = o->AddComponent<T>();
            // Decided at compile time: sprites are given to TButton and the types derived from it,
            // and for a plain MyButton the block is not compiled.
            if constexpr (std::is_base_of_v<TButton, T>) {
                behaviour->on = engine.resources().LoadSprite("UI/on");
                behaviour->off = engine.resources().LoadSprite("UI/off");
            }
        });
        Frames(1);
        Sounds();
        return behaviour;
    }
    // Takes two-state buttons as well, since they derive from MyButton. The pointer is not
    // checked, so the object must carry a UIImage.
    static engine::UIImage& Image(MyButton* b) { return *b->GetComponent<engine::UIImage>(); }
};

TEST_F(ButtonTest, AButtonFindsItsButtonAtStartAndClicksWithTheButtonSound) {
    auto* b = Make<MyButton>();
    ASSERT_NE(b->button, nullptr);
    b->button->Click();
    EXPECT_EQ(Sounds(), Names{"Click"});
}

TEST_F(ButtonTest, WithoutASoundPlayerAClickIsSilentAndSafe) {
    auto* b = Make<MyButton>();
    scene().Destroy(objects.sound->gameObject());
    // The frame lets the destruction take effect, so that the click meets a scene without a sound
    // player.
    Frames(1);
    b->button->Click();
    EXPECT_EQ(Sounds(), Names{});
}

TEST_F(ButtonTest, ATwoStateButtonFlipsOnEachClickAndItsImageFollows) {
    auto* t = Make<TButton>();
    EXPECT_FALSE(t->IsOn());
    t->button->Click();
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(Image(t).sprite, t->on);
    t->button->Click();
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(Image(t).sprite, t->off);
    t->SetIsOn(true);
    EXPECT_EQ(Image(t).sprite, t->on);
    // The state changed three times but two sounds were played: SetIsOn moves the image along
    // without a click sound.
    EXPECT_EQ(Sounds(), (Names{"Click", "Click"}));
}

// The switches start from what is stored: absent reads as on.
struct StoredCase {
    const char* name;
    int stored;  // -1: nothing stored
    bool on;
};

class ToggleStartTest : public ButtonTest, public testing::WithParamInterface<StoredCase> {
  protected:
    // Call it before Make(). For -1 nothing is written at all, so the key is really absent and
    // does not hold a negative number.
    void Store(const char* key) {
        if (GetParam().stored >= 0) CPlayerPrefs::SetInt(key, GetParam().stored);
    }
};

TEST_P(ToggleStartTest, SoundSwitchShowsTheStoredSetting) {
    Store(Sound::kEnabledKey);
    auto* t = Make<ButtonSoundToggle>();
    EXPECT_EQ(t->IsOn(), GetParam().on);
    EXPECT_EQ(Image(t).sprite, GetParam().on ? t->on : t->off);
}

TEST_P(ToggleStartTest, MusicSwitchShowsTheStoredSetting) {
    Store(Music::kEnabledKey);
    auto* t = Make<ButtonMusicToggle>();
    EXPECT_EQ(t->IsOn(), GetParam().on);
}

// Of the stored numbers tried, 1 alone means on. 2 gives off, where a test for "not zero" would
// give on, and an absent key is not treated like a stored 0.
INSTANTIATE_TEST_SUITE_P(Stored, ToggleStartTest,
                         testing::Values(StoredCase{"Absent", -1, true}, StoredCase{"One", 1, true},
                                         StoredCase{"Zero", 0, false}, StoredCase{"Two", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ASoundSwitchClickStoresTheFlippedSetting) {
    // Nothing is stored, so the switch starts on: the first click turns it off and the second
    // turns it on again.
    auto* t = Make<ButtonSoundToggle>();
    t->button->Click();
    EXPECT_FALSE(t->IsOn());
    // Asks the sound player and not the button, which shows that the click reached the setting and
    // not just the image.
    EXPECT_FALSE(objects.sound->IsEnabled());
    t->button->Click();
    EXPECT_TRUE(objects.sound->IsEnabled());
}

TEST_F(ButtonTest, AMusicSwitchClickStoresTheSettingAndAppliesItAtOnce) {
    objects.music->Play(Music::Type::MainMusic);
    // Gives the music time to start. If no loop were playing, the empty name at the end would
    // prove nothing.
    Seconds(0.6);
    auto* t = Make<ButtonMusicToggle>();
    t->button->Click();
    EXPECT_FALSE(objects.music->IsEnabled());
    // No frame is run after the click, so the click itself has to stop the loop.
    EXPECT_EQ(audio().CurrentLoop(), "");
}

}  // namespace
