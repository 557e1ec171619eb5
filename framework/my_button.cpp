/*
 * Connects the click to the virtual OnButtonClick, so a derived class's override runs in place of
 * the sound.
 */
#include "framework/my_button.hpp"

#include "engine/runtime/handle.hpp"
#include "framework/sound.hpp"

void MyButton::Start() {
    button = GetComponent<engine::UIButton>();
    if (!button) return;
    button->onClick.Connect(this, &MyButton::OnButtonClick);
}

void MyButton::OnButtonClick() {
    Sound::PlayButtonSound();
}
