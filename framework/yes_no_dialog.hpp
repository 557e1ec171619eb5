#pragma once
#include <functional>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "framework/dialog.hpp"

// A question with a yes and a no button.
class YesNoDialog : public Dialog {
  public:
    // The template: panel, title, message and the button(s).
    static engine::GameObject* Build(engine::Scene& scene, engine::GameObject* parent);

    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    engine::GameObject* title = nullptr;    // carries a text component
    engine::GameObject* message = nullptr;  // carries a text component

    // Bound to the dialog's buttons: the listener, the click sound, then close.
    virtual void OnYesClick();
    virtual void OnNoClick();

  private:
    void Answer(const std::function<void()>& listener);
};
