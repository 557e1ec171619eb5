/*
 * Draws the held monster on the interface canvas in place of its own renderer on the board. Lift
 * switches that renderer off and copies its sprite and colour, Update keeps the copy over it, and
 * Drop switches it on again. The source and the aimed place are weak handles, so either may be
 * destroyed during a drag.
 */
#include "game/board/drag_lift.hpp"

#include <algorithm>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/single_instance.hpp"
#include "game/board/parking_place.hpp"

namespace game {

DragLift* DragLift::instance = nullptr;

void DragLift::Awake() {
    if (!engine::ClaimInstance(instance, this)) return;
    if (picture) picture->gameObject()->SetActive(false);
    if (binHighlight) binHighlight->SetActive(false);
}

void DragLift::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

void DragLift::Lift(engine::SpriteRenderer* source) {
    if (!source) return;
    if (source_.get() == source) return;
    // Ends an earlier hold first, while source_ still names its renderer; otherwise that one would
    // stay switched off.
    Drop();
    source_ = engine::WeakOf(source);
    liftedAt_ = engine().time();
    source->SetEnabled(false);
    if (picture) {
        picture->sprite = source->sprite;
        picture->color = source->color;
        picture->gameObject()->SetActive(true);
    }
    // Without this the picture would keep the size and spot of the last hold until the next
    // Update.
    Follow();
}

void DragLift::Aim(ParkingPlace* place, bool bin) {
    // An unchanged aim leaves the glow alone, so this may be called on every drag move.
    if (aimed_.get() != place) {
        if (ParkingPlace* old = aimed_.get()) old->SetHighlight(false);
        aimed_ = engine::WeakOf(place);
        if (place) place->SetHighlight(true);
    }
    aimsAtBin_ = bin;
    if (binHighlight) binHighlight->SetActive(bin);
}

void DragLift::Drop() {
    Aim(nullptr, false);
    if (engine::SpriteRenderer* source = source_.get()) source->SetEnabled(true);
    source_.reset();
    if (picture) picture->gameObject()->SetActive(false);
}

void DragLift::Update() {
    // A monster that went away in the player's hand (a merge elsewhere, a scene change) lets go.
    if (!source_ && picture && picture->gameObject()->activeSelf()) Drop();
    Follow();
}

void DragLift::Follow() {
    engine::SpriteRenderer* source = source_.get();
    if (!source || !picture || !source->sprite) return;
    const engine::Camera& camera = engine().camera();
    const engine::Vec3 scale = source->transform().lossyScale();
    const float grown = std::clamp(static_cast<float>(engine().time() - liftedAt_) / kLiftTime, 0.0f, 1.0f);
    // Halfway through the lift, at 0.04 s, grown is 0.5 and k is 1 + 0.2 * 0.5 = 1.1; the clamp
    // then holds it at 1.2.
    const float k = 1 + (kLiftScale - 1) * grown;
    const engine::Vec2 size = source->sprite->worldSize();
    picture->size = {size.x * scale.x * k * camera.pixelsPerUnit(),
                     size.y * scale.y * k * camera.pixelsPerUnit()};
    const engine::Vec2 at = camera.WorldToScreen(source->transform().position());
    picture->transform().localPosition = {at.x, at.y, 0};
}

}  // namespace game
