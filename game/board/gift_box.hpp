#pragma once
#include <memory>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"

namespace game {

class ParkingPlace;

// A gift box on a place. It opens into the monster it holds when tapped, or three seconds after
// an automatic opening was started; once opening, it still occupies its place until the monster
// takes it over half a second later.
class GiftBox : public engine::Component {
  public:
    static constexpr float kAutoOpenDelay = 3.0f;
    static constexpr float kReleaseDelay = 0.5f;

    engine::SpriteRenderer* spriteRenderer = nullptr;
    std::shared_ptr<const engine::Sprite> box1, box2;
    engine::Animator* animator = nullptr;  // trigger "open"
    ParkingPlace* parkPlace = nullptr;
    int planeIndex = 0;
    bool opened = false;

    void SetUpBox(int index, ParkingPlace* place);
    void StartAutoOpen();
    void OpenBox();

    void OnPointerUp(const engine::PointerEvent&) override { OnTap(); }
    void OnDestroy() override;

  private:
    friend struct OpenBox;  // the player's action that opens it (board_actions)
    void OnTap();
    void Release();
};

}  // namespace game
