#pragma once
#include "engine/runtime/object.hpp"

namespace game {

// The level badge and bar. For now it only gathers the experience merges hand it; levels and
// their bonus come later.
class PlayerLevel : public engine::Component {
  public:
    void UpdateProgress(int point);
};

}  // namespace game
