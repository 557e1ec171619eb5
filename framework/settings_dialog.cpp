/*
 * Builds the settings card with its three switches and close button, and handles the closing tap.
 * AddToggle makes each switch from a plain button plus a toggle component, which is given both
 * state pictures and the icon image that shows them. Build places the switches in a row and stores
 * each toggle in the dialog.
 */
#include "framework/settings_dialog.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/button_music_toggle.hpp"
#include "framework/button_share_toggle.hpp"
#include "framework/button_sound_toggle.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"

namespace {

constexpr float kSwitchSize = 112;
constexpr float kSwitchIconSize = 64;  // the icons' own size: drawn as painted
constexpr float kSwitchGap = 230;      // between the switches' centres
// An outer caption reaches 230 + 120 = 350 from the centre, inside the card's half width of 380.
constexpr float kCaptionWidth = 240;   // the longest, "Share usage data", stays on the card

// A round switch whose icon shows its state (`icons` + "_on" / "_off"), its caption underneath.
template <class Toggle>
Toggle* AddToggle(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                  const std::string& caption, const std::string& icons, engine::Vec2 at) {
    namespace w = dialog_widgets;
    // No label on the face: the icon goes there, and the caption is a separate text.
    engine::UIButton* button = w::AddButton(scene, parent, name, "", at, {kSwitchSize, kSwitchSize});
    auto& res = scene.engine().resources();
    button->sprite = res.LoadSprite("UI/switch");
    auto* toggle = button->gameObject()->AddComponent<Toggle>();
    toggle->on = res.LoadSprite(icons + "_on");
    toggle->off = res.LoadSprite(icons + "_off");
    engine::GameObject* icon = scene.CreateObject("Icon", button->gameObject());
    icon->transform.localPosition = {0, -3, 0};  // on the face, above its lower lip
    toggle->image = icon->AddComponent<engine::UIImage>();
    toggle->image->size = {kSwitchIconSize, kSwitchIconSize};
    toggle->image->sprite = toggle->on;
    // The switch's lower edge is 56 below its centre and the caption's upper edge 84 - 20 = 64,
    // leaving 8 pixels between.
    w::AddText(scene, parent, name + "Caption", caption, {at.x, at.y + 84}, {kCaptionWidth, 40}, 24)->bold =
        true;
    return toggle;
}

}  // namespace

void SettingsDialog::OnCloseClick() {
    // A second tap while the dialog is leaving must not play the click or close it again.
    if (ClosingStarted()) return;
    Sound::PlayButtonSound();
    Close();
}

engine::GameObject* SettingsDialog::Build(engine::Scene& scene, engine::GameObject* parent) {
    namespace w = dialog_widgets;
    engine::GameObject* root = w::MakeRoot(scene, parent, "SettingsDialog", {760, 420}, "Settings");
    auto* dialog = root->AddComponent<SettingsDialog>();
    // Needs the component just added, as it sets the hiding clip on it.
    w::AddAnimations(*root, *dialog);
    dialog->soundToggle =
        AddToggle<ButtonSoundToggle>(scene, root, "SoundToggle", "Sound", "Icons/sound", {-kSwitchGap, -40});
    dialog->musicToggle =
        AddToggle<ButtonMusicToggle>(scene, root, "MusicToggle", "Music", "Icons/music", {0, -40});
    dialog->shareToggle = AddToggle<ButtonShareToggle>(scene, root, "ShareToggle", "Share usage data",
                                                       "Icons/usage", {kSwitchGap, -40});
    w::AddButton(scene, root, "CloseButton", "Close", {0, 150}, {220, 72})
        ->onClick.Connect(dialog, &SettingsDialog::OnCloseClick);
    return root;
}
