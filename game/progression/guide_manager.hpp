#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/routine.hpp"

namespace game {

// The first-run guide's hands. The hands themselves come later; the board already tells the
// guide when to look again.
class GuideManager : public engine::Component {
  public:
    void HideGuides() {}
    void UpdateAfter(float time) { StartRoutine(IEUpdateGuide(time)); }
    engine::Routine IEUpdateGuide(float time) { co_await engine::WaitSeconds{time}; }
};

}  // namespace game
