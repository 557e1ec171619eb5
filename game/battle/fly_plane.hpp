#pragma once
#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/render.hpp"

namespace game {

class Plane;

// The flying copy of a monster in battle: it runs laps of the road "Road" until it is called
// back, and each lap that passes the goal pays its monster's lap reward and strikes the boss.
class FlyPlane : public engine::Component {
  public:
    static constexpr const char* kGoalTag = "FinishGoal";
    static constexpr float kReturnSpeed = 20;  // units per second on the way home
    static constexpr float kDrawnSize = 0.8f;  // the creature on the road, in world units: the lane's width

    engine::Weak<Plane> plane;
    engine::SpriteRenderer* monsterSprite = nullptr;  // on a child, so that the creature can be fitted
    bool getStart = false;                            // armed for the goal: at most one goal counts per lap
    bool returning = false;

    void Init(int monsterId);
    void FlyARound();
    void CompleteMoving();
    void Return();  // straight back to the monster at kReturnSpeed
    void Return(float dur);
    void CompleteReturn();

    void OnTriggerEnter(engine::Collider2D* other) override;
    void OnDestroy() override;

  private:
    engine::Vec3 BeginReturn();  // where home is
};

}  // namespace game
