/*
 * Presses the buttons of the Ok, yes/no and settings dialogs and checks what follows: listeners
 * run, sounds played, preferences stored and dialogs closed. Opening a dialog leaves entries in
 * the journal and the sound log shared through the fixture, so tests let it settle and empty those
 * logs before they press anything. The last test measures the layout of the panels and buttons
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/audio.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/button_music_toggle.hpp"
#include "framework/button_sound_toggle.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/framework_objects.hpp"
#include "framework/music.hpp"
#include "framework/ok_dialog.hpp"
#include "framework/settings_dialog.hpp"
#include "framework/sound.hpp"
#include "framework/yes_no_dialog.hpp"
#include "tests/framework/dialog_test_fixture.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using testing_support::FrameworkUiTest;
using Names = std::vector<std::string>;

class DialogButtonsTest : public FrameworkUiTest {
  protected:
    static engine::UIButton& ButtonOf(Dialog* d, const std::string& name) {
        auto* o = d->gameObject()->FindChild(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<engine::UIButton>();
    }
    static std::string TextOf(engine::GameObject* o) { return o->GetComponent<engine::UIText>()->text; }
    SettingsDialog* OpenSettings() {
        dialogs().ShowDialog(DialogType::Settings, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        // The cast gives null when the current dialog is of another kind, for instance because an
        // open one caused the settings to be refused.
        auto* d = dynamic_cast<SettingsDialog*>(dialogs().current.get());
        Seconds(0.5);
        // Throws away what was heard during opening, so that a test's next call to Sounds lists
        // its own taps alone.
        Sounds();
        return d;
    }
};

TEST_F(DialogButtonsTest, OkDialogCarriesItsTextsAndItsButtonRunsTheListenerBetweenTwoClicks) {
    OkDialog* d = dialogs().ShowOkDialog(
        "Well done", "You found it", [this] { journal.Add("ok"); }, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_EQ(TextOf(d->title), "Well done");
    EXPECT_EQ(TextOf(d->message), "You found it");
    Seconds(0.5);
    // Drops the "opened" entry, leaving the journal to what the tap causes.
    TakeJournal();
    auto alive = engine::WeakOf(d);
    TapOn(ButtonOf(d, "OkButton"));
    // The listener comes first: "ok" is written before the controller reports the stack as closed.
    EXPECT_EQ(TakeJournal(), (Names{"ok", "closed"}));
    EXPECT_EQ(Sounds(), (Names{"Click", "Click"}));
    EXPECT_FALSE(d->IsShowing());
    // The dialog stops showing at once but lives on while it animates out; only after this wait
    // may the weak reference be empty.
    Seconds(0.5);
    EXPECT_FALSE(alive);
}

struct AnswerCase {
    const char* name;
    const char* button;
    const char* ran;
};

class YesNoAnswerTest : public DialogButtonsTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(YesNoAnswerTest, RunsOnlyTheChosenListenerOnceThenCloses) {
    YesNoDialog* d = dialogs().ShowYesNoDialog(
        "Sure?", "Really", [this] { journal.Add("yes"); }, [this] { journal.Add("no"); },
        DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(0.5);
    TakeJournal();
    engine::UIButton& button = ButtonOf(d, GetParam().button);
    // Click is called directly, without going through a tap at a screen position, so the second
    // press reaches the button whatever lies over it.
    button.Click();
    button.Click();  // a second tap while it animates out
    EXPECT_EQ(TakeJournal(), (Names{GetParam().ran, "closed"}));
    // One sound for two presses: the second is ignored entirely, listener and click alike. An Ok
    // button, by contrast, gives two clicks for a single tap.
    EXPECT_EQ(Sounds(), Names{"Click"});
    EXPECT_EQ(StackNames(), Names{});
}

INSTANTIATE_TEST_SUITE_P(Buttons, YesNoAnswerTest,
                         testing::Values(AnswerCase{"Yes", "YesButton", "yes"},
                                         AnswerCase{"No", "NoButton", "no"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogButtonsTest, AnOkTappedTwiceWhileClosingRunsItsListenerOnce) {
    OkDialog* d = dialogs().ShowOkDialog(
        "", "", [this] { journal.Add("ok"); }, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(0.5);
    TakeJournal();
    ButtonOf(d, "OkButton").Click();
    // Two frames are far shorter than the closing animation, so the dialog and its button still
    // exist for the second press.
    Frames(2);
    ButtonOf(d, "OkButton").Click();
    EXPECT_EQ(journal.Count("ok"), 1u);
}

TEST_F(DialogButtonsTest, SettingsShowTheStoredSwitches) {
    // Stored before the dialog opens, since the switches take their state from the preferences.
    // Music is left unset here and so shows its default, on.
    CPlayerPrefs::SetBool(Sound::kEnabledKey, false);
    SettingsDialog* d = OpenSettings();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(StackNames(), Names{"Settings"});
    EXPECT_FALSE(d->soundToggle->IsOn());
    EXPECT_TRUE(d->musicToggle->IsOn());
    EXPECT_EQ(d->soundToggle->image->sprite, d->soundToggle->off);
    EXPECT_EQ(d->musicToggle->image->sprite, d->musicToggle->on);
}

TEST_F(DialogButtonsTest, TappingTheSoundSwitchStoresItAndTheClickComesBeforeTheChange) {
    SettingsDialog* d = OpenSettings();
    TapOn(*d->soundToggle->button);
    EXPECT_EQ(Sounds(), Names{"Click"});  // still audible: clicked before muting
    // The fallback passed to GetBool is the opposite of the expected value, here and in the checks
    // below, so a key that was never written fails the test instead of passing by luck.
    EXPECT_FALSE(CPlayerPrefs::GetBool(Sound::kEnabledKey, true));
    EXPECT_TRUE(objects.sound->audioSource->mute);
    TapOn(*d->soundToggle->button);
    // Sounds lists one-shots with a volume above zero, which leaves out a click played while
    // muted.
    EXPECT_EQ(Sounds(), Names{});  // clicked while still muted
    EXPECT_TRUE(CPlayerPrefs::GetBool(Sound::kEnabledKey, false));
    EXPECT_FALSE(objects.sound->audioSource->mute);
}

TEST_F(DialogButtonsTest, TappingTheMusicSwitchStopsAndRestartsTheTrack) {
    objects.music->Play(Music::Type::MainMusic);
    SettingsDialog* d = OpenSettings();
    ASSERT_EQ(audio().CurrentLoop(), "MainMusic");
    TapOn(*d->musicToggle->button);
    EXPECT_FALSE(CPlayerPrefs::GetBool(Music::kEnabledKey, true));
    EXPECT_EQ(audio().CurrentLoop(), "");
    TapOn(*d->musicToggle->button);
    // Stopping is checked right after the tap, but the restarted track is looked for only after
    // this wait.
    Seconds(0.6);
    EXPECT_EQ(audio().CurrentLoop(), "MainMusic");
    EXPECT_TRUE(CPlayerPrefs::GetBool(Music::kEnabledKey, false));
}

TEST_F(DialogButtonsTest, SettingsCloseWithTheirButtonOrTheBackKey) {
    SettingsDialog* d = OpenSettings();
    TapOn(ButtonOf(d, "CloseButton"));
    EXPECT_EQ(Sounds(), Names{"Click"});
    EXPECT_EQ(StackNames(), Names{});
    EXPECT_FALSE(OverlayOn());
    // Lets the first dialog finish closing before another of the same kind is opened.
    Seconds(0.5);
    OpenSettings();
    PressBack();
    EXPECT_EQ(StackNames(), Names{});
    EXPECT_FALSE(OverlayOn());
}

TEST_F(DialogButtonsTest, EveryButtonOfEveryDialogSitsOnItsPanelWithinTheScreen) {
    const engine::Rect screen{0, 0, 1280, 720};
    for (DialogType type : {DialogType::Ok, DialogType::YesNo, DialogType::Settings}) {
        // GetDialog builds the dialog without showing it, so it never enters the stack and each
        // kind can be measured alone.
        Dialog* d = dialogs().GetDialog(type);
        ASSERT_NE(d, nullptr);
        const engine::Rect panel =
            d->gameObject()->FindChild("Panel")->GetComponent<engine::UIImage>()->CanvasRect();
        // Two opposite corners are enough: if both lie inside an upright rectangle, so does
        // everything between them.
        EXPECT_TRUE(screen.Contains({panel.x, panel.y}) &&
                    screen.Contains({panel.x + panel.w, panel.y + panel.h}));
        for (auto* b : d->gameObject()->GetComponentsInChildren<engine::UIButton>()) {
            const engine::Rect r = b->CanvasRect();
            EXPECT_TRUE(panel.Contains({r.x, r.y}) && panel.Contains({r.x + r.w, r.y + r.h}))
                << DialogTypeName(type) << " " << b->gameObject()->name;
        }
        // Closing would normally destroy a dialog, but this one was never shown and has to be
        // removed by hand before the next kind is built.
        scene().Destroy(d->gameObject());
    }
}

}  // namespace
