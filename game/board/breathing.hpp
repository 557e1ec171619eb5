#pragma once
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"

namespace game {

// A small idle motion, so that the creatures on screen look alive: the object swells a little
// upwards, narrowing as it does, and settles again, about its feet, each to its own beat. It works
// on an object of its own (a monster's picture, the boss's stand), never on one that the game's
// rules move or scale.
class Breathing : public engine::Component {
  public:
    float amount = 0.035f;  // the largest stretch, as a share of the height
    float period = 2.6f;    // seconds for one breath
    // Where in its breath it starts, 0..1; below zero: from where and when it comes, so that
    // neighbours breathe out of step.
    float phase = -1;
    // From the object's origin down to its feet, in its own units; below zero: the distance from
    // the pivot to the bottom of the picture on its sprite renderer.
    float feet = -1;

    void Start() override;
    void Update() override;
    void OnDisable() override;  // a resting object stands as it was built

  private:
    float Feet() const;

    engine::Vec3 baseScale_ = engine::Vec3::One();
    engine::Vec3 basePosition_;
    bool started_ = false;
};

}  // namespace game
