#pragma once
#include "framework/t_button.hpp"

// The settings switch "Share usage data": shows the stored choice and stores each click, which
// starts or stops the recording of usage events at once.
class ButtonShareToggle : public TButton {
  public:
    void Start() override;
    void OnButtonClick() override;
};
