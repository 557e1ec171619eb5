#pragma once
#include <optional>
#include <vector>

#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class ParkingPlace;

// The board: creates the parking places, lays them out as a centred grid of two or three
// columns, and answers which place has an index, which is free, and which lies under a point.
class ParkingManager : public engine::Component {
  public:
    static constexpr float kSpacing = 1.2f;    // local units between neighbouring places
    static constexpr float kHitRadius = 0.5f;  // world units; the bound is strict

    std::vector<ParkingPlace*> places;  // entry i has index i; places are never removed
    engine::Template placePrefab;

    void SpawnPlaces();
    void SpawnNewPlace();
    void UpdatePlacePosition();
    ParkingPlace* GetPlace(int index) const;
    ParkingPlace* GetEmptyPlace() const;
    ParkingPlace* GetNearestPlace(engine::Vec2 position) const;
    void OpenGiftBoxes();
    // Keeps each place's tier number on its badge (the numbers are on the interface canvas).
    void Update() override;

    // The grid position, in the manager's local units, of place `index` among `count` places.
    static engine::Vec3 GridPosition(int index, int count);

  private:
    // A place's tier number and the badge it follows, kept side by side so that a frame in which
    // nothing moved reads one counter a place. The number is placed again only when its badge
    // or the camera moved since.
    struct Label {
        engine::Transform* badge;
        engine::UIText* text;
        unsigned badgeMoves = 0;  // the badge's moves when the number was last placed
        bool placed = false;
    };
    std::vector<Label> labels;
    std::optional<engine::Camera> seenCamera;  // the camera as the numbers were last placed for
};

}  // namespace game
