#include "framework/t_button.hpp"

#include "engine/runtime/ui.hpp"

void TButton::SetIsOn(bool value) {
    isOn = value;
    UpdateImage();
}

void TButton::OnButtonClick() {
    MyButton::OnButtonClick();
    isOn = !isOn;
    UpdateImage();
}

void TButton::UpdateImage() {
    if (auto* image = GetComponent<engine::UIImage>()) image->sprite = isOn ? on : off;
}
