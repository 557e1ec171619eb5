#pragma once
#include "framework/t_button.hpp"

// The settings switch for sound effects: shows the stored setting and stores each click.
class ButtonSoundToggle : public TButton {
  public:
    void Start() override;
    void OnButtonClick() override;
};
