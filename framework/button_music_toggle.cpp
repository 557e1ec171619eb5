/*
 * Copies the music state into the switch at start and back after each click, given a
 * Music::instance.
 */
#include "framework/button_music_toggle.hpp"

#include "framework/music.hpp"

void ButtonMusicToggle::Start() {
    TButton::Start();
    if (Music::instance) SetIsOn(Music::instance->IsEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    if (Music::instance) Music::instance->SetEnabled(IsOn(), true);
}
