#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"

// The framework's button behaviour: at start it finds the button on its own object and makes its
// click call OnButtonClick, which by default plays the button sound.
class MyButton : public engine::Component {
  public:
    engine::UIButton* button = nullptr;

    void Start() override;
    virtual void OnButtonClick();
};
