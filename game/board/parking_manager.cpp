/*
 * Builds the board's places, lays them out and finds them again by index, by emptiness or by
 * point. Each place's index is its position in the list, and the grid depends on how many there
 * are, so adding one calls for a new layout of them all. Update then carries the tier numbers
 * along, projecting each badge through the camera onto the canvas.
 */
#include "game/board/parking_manager.hpp"

#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "game/board/parking_place.hpp"

namespace game {

void ParkingManager::SpawnPlaces() {
    const int n = Quorlan::Utils::GetNumOfPlaces();
    for (int i = 0; i < n; ++i) SpawnNewPlace();
    UpdatePlacePosition();
}

// Leaves the new place at the manager's origin; the caller runs UpdatePlacePosition afterwards, as
// SpawnPlaces does once for the whole batch.
void ParkingManager::SpawnNewPlace() {
    engine::GameObject* o = scene()->Instantiate(placePrefab, gameObject());
    if (!o) return;
    o->transform.localPosition = {};
    o->transform.localScale = engine::Vec3::One();
    auto* place = o->GetComponent<ParkingPlace>();
    if (!place) {
        engine::Log().error("The place template makes no ParkingPlace");
        scene()->Destroy(o);
        return;
    }
    places.push_back(place);
    place->index = static_cast<int>(places.size()) - 1;
    if (place->lvBackground && place->lvText)
        labels.push_back({&place->lvBackground->transform(), place->lvText});
}

// A short last row is centred on its own. Of 7 places in 2 columns, index 6 sits alone in the
// fourth row: x is 0 and y is -1.5, which the spacing makes -1.8. The count must be above zero.
engine::Vec3 ParkingManager::GridPosition(int index, int count) {
    const int columns = count > 8 ? 3 : 2;
    const int rows = (count + columns - 1) / columns;
    const int rest = count - columns * (count / columns);
    const int r = index / columns, c = index % columns;
    const int inRow = (r == rows - 1 && rest != 0) ? rest : columns;
    const float x = static_cast<float>(c) - static_cast<float>(inRow - 1) / 2;
    const float y = -(static_cast<float>(r) - static_cast<float>(rows - 1) / 2);
    return engine::Vec3(x, y, 0) * kSpacing;
}

void ParkingManager::Update() {
    const engine::Camera& camera = engine().camera();
    const bool cameraMoved = !seenCamera || seenCamera->center != camera.center ||
                             seenCamera->halfHeight != camera.halfHeight ||
                             seenCamera->screenSize != camera.screenSize;
    if (cameraMoved) seenCamera = camera;
    for (Label& label : labels) {
        if (label.placed && !cameraMoved && label.badgeMoves == label.badge->moves()) continue;
        // A hidden number is placed when it shows again: its badge's moves tell it then.
        if (!label.text->gameObject()->activeSelf()) {
            // The camera is already recorded as seen, so this mark is what remembers the change
            // until the number shows again.
            if (cameraMoved) label.placed = false;
            continue;
        }
        const engine::Vec2 s = camera.WorldToScreen(label.badge->position());
        label.badgeMoves = label.badge->moves();  // read after position(): what it was worked out from
        label.placed = true;
        label.text->transform().localPosition = {s.x, s.y, 0};
    }
}

void ParkingManager::UpdatePlacePosition() {
    const int n = static_cast<int>(places.size());
    for (int i = 0; i < n; ++i) places[i]->transform().localPosition = GridPosition(i, n);
}

ParkingPlace* ParkingManager::GetPlace(int index) const {
    if (index < 0 || index >= static_cast<int>(places.size())) return nullptr;
    return places[index];
}

ParkingPlace* ParkingManager::GetEmptyPlace() const {
    for (ParkingPlace* p : places)
        if (p->IsEmpty()) return p;
    return nullptr;
}

// Returns the first place within the radius, without comparing distances. In an unscaled manager
// the centres are 1.2 apart, more than two radii of 0.5, so no point lies within reach of two
// places.
ParkingPlace* ParkingManager::GetNearestPlace(engine::Vec2 position) const {
    const engine::Vec3 point(position.x, position.y, 0);
    for (ParkingPlace* p : places)
        if (engine::Vec3::Distance(p->transform().position(), point) < kHitRadius) return p;
    return nullptr;
}

void ParkingManager::OpenGiftBoxes() {
    for (ParkingPlace* p : places) p->CheckAutoOpenGift();
}

}  // namespace game
