/*
 * Keeps a button's picture in step with its on/off state, whether a click or SetIsOn changed it.
 */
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
    engine::UIImage* shown = image ? image : GetComponent<engine::UIImage>();
    if (shown) shown->sprite = isOn ? on : off;
}
