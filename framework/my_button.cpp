#include "framework/my_button.hpp"

#include "engine/runtime/handle.hpp"
#include "framework/sound.hpp"

void MyButton::Start() {
    button = GetComponent<engine::UIButton>();
    if (!button) return;
    button->AddListener([self = engine::WeakOf(this)] {
        if (MyButton* b = self.get()) b->OnButtonClick();
    });
}

void MyButton::OnButtonClick() {
    Sound::PlayButtonSound();
}
