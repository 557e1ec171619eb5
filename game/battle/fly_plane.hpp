#pragma once
#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"

namespace game {

class Plane;

// The flying copy of a monster in battle. For now it only knows its way home: the laps along the
// road, the goal and the boss come with the battle.
class FlyPlane : public engine::Component {
  public:
    engine::Weak<Plane> plane;
    engine::SpriteRenderer* monsterSprite = nullptr;
    bool getStart = false;
    bool returning = false;

    void Init(int monsterId);
    void FlyARound();  // a lap of the road: still to come
    void Return();     // straight back to the monster at speed 20
    void Return(float dur);
    void CompleteReturn();

  private:
    engine::Vec3 BeginReturn();  // where home is
};

}  // namespace game
