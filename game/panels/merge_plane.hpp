#pragma once
#include "engine/runtime/animator.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class Panel;

// The new-monster panel's contents: a merge that reached a tier for the first time shows its two
// monsters, a plus between them, and the new one with its name, its tier and what a lap of it pays.
// The animation "MergePlane" nudges the two together and pops the new one in, a ghost of it
// (`hide`) swelling and fading behind; then the new one breathes ("Idle").
class MergePlane : public engine::Component {
  public:
    static constexpr const char* kState = "MergePlane";
    static constexpr float kClipLength = 1.25f;

    engine::UIImage* left = nullptr;
    engine::UIImage* right = nullptr;
    engine::UIImage* center = nullptr;
    engine::UIImage* hide = nullptr;
    engine::Animator* anim = nullptr;
    engine::UIImage* sparkle = nullptr;  // the glow behind the new one
    engine::UIText* nameText = nullptr;
    engine::UIText* tierText = nullptr;
    engine::UIText* fromText = nullptr;  // the tier the two came from
    engine::UIText* lapText = nullptr;

    // The monsters shown since the last ShowMergePlane, by id.
    int mergeMonsterId = 0, fromMonsterId1 = 0, fromMonsterId2 = 0;

    // Fills the panel's content area and puts the component on the panel.
    static void Build(engine::Scene& scene, Panel& panel);

    void ShowMergePlane(int mergeMonsterId, int fromMonsterId1, int fromMonsterId2);

  private:
    void Sample(float t);
    void Breathe(float t);

    engine::Vec3 leftAt, rightAt;
};

}  // namespace game
