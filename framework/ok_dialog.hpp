#pragma once
#include <functional>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "framework/dialog.hpp"

// A message with one button.
class OkDialog : public Dialog {
  public:
    // The template: panel, title, message and the button(s).
    static engine::GameObject* Build(engine::Scene& scene, engine::GameObject* parent);

    std::function<void()> onOkClick;
    engine::GameObject* title = nullptr;    // carries a text component
    engine::GameObject* message = nullptr;  // carries a text component

    // Bound to the dialog's button: click sound, the listener, click sound again, then close.
    virtual void OnOkClick();
};
