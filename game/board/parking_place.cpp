#include "game/board/parking_place.hpp"

#include <string>

#include "economy/game_configs.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/plane.hpp"

namespace game {

void ParkingPlace::SetPlane(Plane* newPlane) {
    plane = engine::WeakOf(newPlane);
    if (newPlane) keptFor.reset();
    if (lvBackground) lvBackground->gameObject()->SetActive(newPlane != nullptr);
    ShowLabel(newPlane != nullptr);
    if (!newPlane) return;
    if (lvBackground && GameConfigs::intance)
        lvBackground->sprite =
            engine().resources().LoadSprite(GameConfigs::intance->TierBadgeSprite(newPlane->tier));
    if (lvText) lvText->text = std::to_string(newPlane->tier);
}

void ParkingPlace::SetGiftBox(GiftBox* newBox) {
    if (lvBackground) lvBackground->gameObject()->SetActive(false);
    ShowLabel(false);
    giftBox = engine::WeakOf(newBox);
}

void ParkingPlace::CheckAutoOpenGift() {
    if (GiftBox* box = giftBox.get()) box->StartAutoOpen();
}

void ParkingPlace::KeepForMerge(Plane* merging, int resultId) {
    keptFor = engine::WeakOf(merging);
    pendingResult = resultId;
}

void ParkingPlace::ShowLabel(bool on) {
    if (lvText) lvText->gameObject()->SetActive(on);
}

void ParkingPlace::Update() {
    if (!lvText || !lvBackground || !lvText->gameObject()->activeSelf()) return;
    engine::Vec2 s = engine().camera().WorldToScreen(lvBackground->transform().position());
    lvText->transform().localPosition = {s.x, s.y, 0};
}

void ParkingPlace::OnDestroy() {
    if (lvText && !lvText->destroyed()) scene()->Destroy(lvText->gameObject());
}

}  // namespace game
