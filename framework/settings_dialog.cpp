#include "framework/settings_dialog.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/button_music_toggle.hpp"
#include "framework/button_sound_toggle.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"

namespace {

// A round switch with its caption underneath.
template <class Toggle>
Toggle* AddToggle(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                  const std::string& caption, const std::string& sprites, engine::Vec2 at) {
    namespace w = dialog_widgets;
    engine::UIButton* button = w::AddButton(scene, parent, name, "", at, {128, 128});
    auto* toggle = button->gameObject()->AddComponent<Toggle>();
    auto& res = scene.engine().resources();
    toggle->on = res.LoadSprite(sprites + "_on");
    toggle->off = res.LoadSprite(sprites + "_off");
    button->sprite = toggle->on;
    w::AddText(scene, parent, name + "Caption", caption, {at.x, at.y + 92}, {200, 40}, 28);
    return toggle;
}

}  // namespace

void SettingsDialog::OnCloseClick() {
    if (ClosingStarted()) return;
    Sound::PlayButtonSound();
    Close();
}

engine::GameObject* SettingsDialog::Build(engine::Scene& scene, engine::GameObject* parent) {
    namespace w = dialog_widgets;
    engine::GameObject* root = w::MakeRoot(scene, parent, "SettingsDialog", {560, 420});
    auto* dialog = root->AddComponent<SettingsDialog>();
    w::AddAnimations(*root, *dialog);
    w::AddText(scene, root, "Title", "Settings", {0, -160}, {500, 56}, 40)->bold = true;
    dialog->soundToggle =
        AddToggle<ButtonSoundToggle>(scene, root, "SoundToggle", "Sound", "UI/sound", {-120, -40});
    dialog->musicToggle =
        AddToggle<ButtonMusicToggle>(scene, root, "MusicToggle", "Music", "UI/music", {120, -40});
    w::AddButton(scene, root, "CloseButton", "Close", {0, 150}, {220, 72})
        ->onClick.Connect(dialog, &SettingsDialog::OnCloseClick);
    return root;
}
