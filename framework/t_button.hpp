#pragma once
#include <memory>

#include "engine/runtime/render.hpp"
#include "framework/my_button.hpp"

// A two-state button: each click flips it, and its image shows `on` or `off`.
class TButton : public MyButton {
  public:
    bool isOn = false;
    std::shared_ptr<const engine::Sprite> on;
    std::shared_ptr<const engine::Sprite> off;
    // The picture that shows the state (an icon on the button's face); the button's own image
    // when not set.
    engine::UIImage* image = nullptr;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);

    // The click sound first, then the flip.
    void OnButtonClick() override;

  protected:
    void UpdateImage();
};
