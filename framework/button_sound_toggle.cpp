/*
 * Copies the sound state into the switch at start and back after each click, given a
 * Sound::instance.
 */
#include "framework/button_sound_toggle.hpp"

#include "framework/sound.hpp"

void ButtonSoundToggle::Start() {
    TButton::Start();
    if (Sound::instance) SetIsOn(Sound::instance->IsEnabled());
}

void ButtonSoundToggle::OnButtonClick() {
    TButton::OnButtonClick();
    if (Sound::instance) Sound::instance->SetEnabled(IsOn());
}
