#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "framework/dialog.hpp"

class ButtonSoundToggle;
class ButtonMusicToggle;
class ButtonShareToggle;

// The framework's settings: the sound and music switches, "Share usage data" and a close button;
// the back key closes it too.
class SettingsDialog : public Dialog {
  public:
    // The template of DialogType Settings.
    static engine::GameObject* Build(engine::Scene& scene, engine::GameObject* parent);

    ButtonSoundToggle* soundToggle = nullptr;
    ButtonMusicToggle* musicToggle = nullptr;
    ButtonShareToggle* shareToggle = nullptr;

    // The close button: click sound, then close.
    void OnCloseClick();
};
