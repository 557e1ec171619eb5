#pragma once
#include <memory>
#include <vector>

#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"

namespace game {

// One battle slot marker: a free or a taken picture in the look of the airline level. Slots are
// anonymous: the manager lights the first ones for the monsters out on the road.
class RunSlot : public engine::Component {
  public:
    using Sprites = std::vector<std::shared_ptr<const engine::Sprite>>;
    Sprites empty;  // by airline level - 1
    Sprites full;

    void UpdateSprite(bool hasPlane);
    bool ShowsTaken() const { return taken; }

  private:
    bool taken = false;
};

}  // namespace game
