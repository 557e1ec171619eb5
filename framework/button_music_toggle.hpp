#pragma once
#include "framework/t_button.hpp"

// The settings switch for the music: shows the stored setting; each click stores it and starts or
// stops the track at once.
class ButtonMusicToggle : public TButton {
  public:
    void Start() override;
    void OnButtonClick() override;
};
