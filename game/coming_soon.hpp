#pragma once
#include <string>

#include "engine/engine.hpp"
#include "engine/ui.hpp"

namespace game {

// A short note near the bottom centre of the screen: a text on a dark rounded box that goes away
// by itself after two seconds. Showing it again while it is up shows the new text and starts the
// two seconds anew. It stands in until the framework's toasts arrive.
class ComingSoon : public engine::Component {
  public:
    static constexpr float kSeconds = 2.0f;
    static constexpr const char* kText = "Coming soon";

    // Shows `text` in `scene`, reusing the note that is up. Returns the note's text widget.
    static engine::UIText* Show(engine::Scene& scene, const std::string& text = kText);

    void Update() override;
    float remaining() const { return remaining_; }

  private:
    engine::UIText* text_ = nullptr;
    engine::UIImage* box_ = nullptr;
    float remaining_ = kSeconds;
};

}  // namespace game
