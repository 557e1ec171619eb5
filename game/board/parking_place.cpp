/*
 * Holds what stands on one place and keeps its badge in line with it. The monster, the box and the
 * merging monster are weak handles, so a destroyed one reads as gone without a call here. Changes
 * that matter to the saved board also bump BoardRevision.
 */
#include "game/board/parking_place.hpp"

#include <string>

#include "economy/game_configs.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "game/board/board_revision.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/plane.hpp"

namespace game {

void ParkingPlace::SetPlane(Plane* newPlane) {
    plane = engine::WeakOf(newPlane);
    BoardRevision::Bump();
    // Cleared before ShowBadge, which would otherwise keep the new monster's badge hidden.
    monsterAway = false;
    // An arriving monster ends the merge's hold; null leaves it, so a place emptied during a merge
    // stays kept.
    if (newPlane) keptFor.reset();
    ShowBadge();
    if (!newPlane) return;
    if (lvBackground && GameConfigs::intance)
        lvBackground->sprite =
            engine().resources().LoadSprite(GameConfigs::intance->TierBadgeSprite(newPlane->tier));
    if (lvText) lvText->text = std::to_string(newPlane->tier);
}

void ParkingPlace::SetGiftBox(GiftBox* newBox) {
    giftBox = engine::WeakOf(newBox);
    BoardRevision::Bump();
    // A box hides the badge, whatever monster the place still names.
    if (lvBackground) lvBackground->gameObject()->SetActive(false);
    if (lvText) lvText->gameObject()->SetActive(false);
}

void ParkingPlace::CheckAutoOpenGift() {
    if (GiftBox* box = giftBox.get()) box->StartAutoOpen();
}

// pendingResult is not cleared afterwards; PendingResult answers 0 once keptFor is empty.
void ParkingPlace::KeepForMerge(Plane* merging, int resultId) {
    keptFor = engine::WeakOf(merging);
    pendingResult = resultId;
    BoardRevision::Bump();
}

// Only the look changes, so the revision is not bumped.
void ParkingPlace::SetMonsterAway(bool away) {
    if (monsterAway == away) return;
    monsterAway = away;
    ShowBadge();
}

bool ParkingPlace::IsBadgeShown() const {
    return lvBackground && lvBackground->gameObject()->activeSelf();
}

void ParkingPlace::ShowBadge() {
    const bool on = plane && !monsterAway;
    if (lvBackground) lvBackground->gameObject()->SetActive(on);
    if (lvText) lvText->gameObject()->SetActive(on);
}

void ParkingPlace::SetHighlight(bool on) {
    if (highlight) highlight->gameObject()->SetActive(on);
}

bool ParkingPlace::IsHighlighted() const {
    return highlight && highlight->gameObject()->activeSelf();
}

void ParkingPlace::OnDestroy() {
    BoardRevision::Bump();
    // The number lives on another canvas and would outlast its place; it may already be gone,
    // hence the check.
    if (lvText && !lvText->destroyed()) scene()->Destroy(lvText->gameObject());
}

}  // namespace game
