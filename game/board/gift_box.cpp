/*
 * Takes a box from its place on the board to the monster that replaces it. A tap and the automatic
 * timer both end in OnTap, which attempts the OpenBox action; the box's own OpenBox marks it
 * opened and starts the animation, and Release hands the place over and destroys the box.
 */
#include "game/board/gift_box.hpp"

#include "engine/runtime/scene.hpp"
#include "framework/timer.hpp"
#include "game/actions/board_actions.hpp"
#include "game/board/board_revision.hpp"
#include "game/board/parking_place.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {

void GiftBox::SetUpBox(int index, ParkingPlace* place) {
    planeIndex = index;
    BoardRevision::Bump();
    if (spriteRenderer) spriteRenderer->sprite = index > 3 ? box2 : box1;
    parkPlace = place;
    if (place) place->SetGiftBox(this);
}

void GiftBox::StartAutoOpen() {
    // Every call adds one more run; the runs after the first find the box opened already.
    Timer::Schedule(this, kAutoOpenDelay, [this] { OnTap(); });
}

void GiftBox::OpenBox() {
    opened = true;
    if (animator) animator->SetTrigger("open");
}

void GiftBox::OnTap() {
    Attempt(game::OpenBox{this});
}

void GiftBox::Release() {
    if (parkPlace) {
        // The place lets go of the box first, so that it no longer holds one when SpawnAPlane is
        // given it.
        parkPlace->SetGiftBox(nullptr);
        if (HomeController::instance) HomeController::instance->SpawnAPlane(planeIndex, parkPlace, false);
    }
    scene()->Destroy(gameObject());
}

void GiftBox::OnDestroy() {
    BoardRevision::Bump();
}

}  // namespace game
