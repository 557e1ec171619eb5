#include "game/board/breathing.hpp"

#include <cmath>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/render.hpp"

namespace game {

void Breathing::Start() {
    baseScale_ = transform().localScale;
    basePosition_ = transform().localPosition;
    started_ = true;
    // It moves only the picture, never what the game's rules touch: where nothing is drawn, it rests.
    if (!engine().renderer().DrawsPictures()) {
        SetEnabled(false);
        return;
    }
    if (phase < 0) {
        const engine::Vec3 at = transform().position();
        const double mix = engine().time() * 0.37 + at.x * 0.61 + at.y * 0.29;
        phase = static_cast<float>(mix - std::floor(mix));
    }
}

float Breathing::Feet() const {
    if (feet >= 0) return feet;
    auto* r = GetComponent<engine::SpriteRenderer>();
    if (!r || !r->sprite) return 0;
    return r->sprite->worldSize().y * r->sprite->pivot.y;
}

void Breathing::Update() {
    constexpr float kTau = 6.2831853f;
    const double t = engine().time() / period + phase;
    const float s = amount * static_cast<float>(std::sin(kTau * (t - std::floor(t))));
    const float sy = 1 + s, sx = 1 - 0.5f * s;
    transform().localScale = {baseScale_.x * sx, baseScale_.y * sy, baseScale_.z};
    // The feet stay where they are: the object rises as it grows.
    transform().localPosition = basePosition_ + engine::Vec3(0, s * Feet() * baseScale_.y, 0);
}

void Breathing::OnDisable() {
    if (!started_) return;
    transform().localScale = baseScale_;
    transform().localPosition = basePosition_;
}

}  // namespace game
