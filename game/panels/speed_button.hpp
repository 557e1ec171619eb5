#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

// The home screen's x2 button: its icon and "x2" while no boost runs, the boost's time left in
// their place while one does. The battle slots tell it when the boost starts and ends.
class SpeedButton : public engine::Component {
  public:
    engine::GameObject* speedIcon = nullptr;   // shown while no boost runs
    engine::GameObject* speedLabel = nullptr;  // the "x2" beside the icon, shown with it
    engine::UIText* speedTimeTxt = nullptr;
    bool showTime = false;

    // Puts the component on the button, with its time text over the button's middle.
    static SpeedButton* Attach(engine::Scene& scene, engine::UIButton& button);

    void UpdateButtonState(bool showTime);
    void UpdateTime();

    void FixedUpdate() override { UpdateTime(); }
};

}  // namespace game
