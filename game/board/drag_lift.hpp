#pragma once
#include "engine/runtime/handle.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class ParkingPlace;

// The monster in the player's hand. While it is dragged, its picture is drawn a size larger on a
// layer of its own over the whole home screen, bars included, so that the finger never loses it;
// and the place or the bin it would land on lights up, so that the player sees where it goes.
class DragLift : public engine::Component {
  public:
    static DragLift* instance;
    static constexpr float kLiftScale = 1.2f;  // how much larger a held monster looks
    static constexpr float kLiftTime = 0.08f;  // seconds to grow to that size

    engine::UIImage* picture = nullptr;          // on the lift's canvas, hidden while nothing is held
    engine::GameObject* binHighlight = nullptr;  // the bin's glow, hidden while not aimed at

    // Takes `source` (the held monster's renderer) off the board's drawing and shows it lifted.
    void Lift(engine::SpriteRenderer* source);
    // Lights up what the held monster would land on: a place, the bin, or nothing.
    void Aim(ParkingPlace* place, bool bin);
    // Puts the picture back on the board and lights nothing.
    void Drop();

    bool IsHolding() const { return static_cast<bool>(source_); }
    const ParkingPlace* AimedPlace() const { return aimed_.get(); }
    bool AimsAtBin() const { return aimsAtBin_; }

    void Awake() override;
    void Update() override;  // the picture follows the held monster
    void OnDestroy() override;

  private:
    void Follow();

    engine::Weak<engine::SpriteRenderer> source_;
    engine::Weak<ParkingPlace> aimed_;
    bool aimsAtBin_ = false;
    double liftedAt_ = 0;
};

}  // namespace game
