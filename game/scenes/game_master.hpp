#pragma once
#include "engine/runtime/object.hpp"

namespace game {

// The component of the persistent master object: the first one lives for the whole run and is
// kept across scene changes; a later copy removes its own object.
class GameMaster : public engine::Component {
  public:
    static inline GameMaster* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
