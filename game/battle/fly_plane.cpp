#include "game/battle/fly_plane.hpp"

#include <algorithm>
#include <string>

#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/tween.hpp"
#include "framework/sound.hpp"
#include "game/battle/lap_rules.hpp"
#include "game/board/board_revision.hpp"
#include "game/board/plane.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {
namespace {

// Where the creature is drawn within its picture: the box of its opaque pixels, in world units
// from the picture's centre. A picture with nothing opaque counts as all creature.
struct Drawn {
    engine::Vec2 centre;
    float size = 0;  // the box's larger side
};

Drawn DrawnPart(const engine::Sprite& sprite) {
    const engine::Image* img = sprite.image.get();
    if (!img || img->empty()) return {{0, 0}, 1};
    int x0 = img->width, y0 = img->height, x1 = -1, y1 = -1;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            if (img->pixel(x, y)[3] > 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) x0 = y0 = 0, x1 = img->width - 1, y1 = img->height - 1;
    const float ppu = sprite.pixelsPerUnit;
    return {
        {((x0 + x1 + 1) * 0.5f - img->width * 0.5f) / ppu, (img->height * 0.5f - (y0 + y1 + 1) * 0.5f) / ppu},
        static_cast<float>(std::max(x1 - x0 + 1, y1 - y0 + 1)) / ppu};
}

}  // namespace

void FlyPlane::Init(int monsterId) {
    if (!monsterSprite) return;
    monsterSprite->sprite = engine().resources().LoadSprite("Monsters/" + std::to_string(monsterId));
    // However much of its picture a creature fills, its copy runs the road at one size, centred
    // on the lane.
    engine::GameObject* picture = monsterSprite->gameObject();
    if (picture == gameObject()) return;
    const Drawn drawn = DrawnPart(*monsterSprite->sprite);
    const float k = kDrawnSize / (Plane::kFlyingScale * std::max(drawn.size, 0.01f));
    picture->transform.localScale = {k, k, 1};
    picture->transform.localPosition = {-drawn.centre.x * k, -drawn.centre.y * k, 0};
}

void FlyPlane::FlyARound() {
    const Plane* p = plane.get();
    if (!p) {
        // Its monster is gone (the scene is closing): nobody to pay.
        scene()->Destroy(gameObject());
        return;
    }
    getStart = true;
    // Read once a lap: a boost that starts or ends changes the next lap, not this one.
    const float speed = LapSpeed(p->speed, Quorlan::Utils::IsSpeedX2());
    engine::TweenOptions opt;
    opt.onComplete = [this] { CompleteMoving(); };
    if (!engine().tweens().MoveAlongPath(gameObject(), *scene(), "Road", speed, false, opt))
        engine::Log().error("The flying monster {} has no road to fly", p->monsterId);
}

void FlyPlane::CompleteMoving() {
    FlyARound();
}

void FlyPlane::OnTriggerEnter(engine::Collider2D* other) {
    if (!getStart || !other || other->gameObject()->tag != kGoalTag) return;
    getStart = false;
    if (Plane* p = plane.get()) p->FinishRound();
}

engine::Vec3 FlyPlane::BeginReturn() {
    returning = true;
    BoardRevision::Bump();
    Sound::PlayEffect(Sound::Others::Return);
    engine().tweens().KillAll(gameObject());
    return plane ? plane->transform().position() : transform().position();
}

void FlyPlane::Return() {
    const engine::Vec3 home = BeginReturn();
    engine::TweenOptions opt;
    opt.onComplete = [this] { CompleteReturn(); };
    engine().tweens().MoveToAtSpeed(gameObject(), home, kReturnSpeed, true, opt);
}

void FlyPlane::Return(float dur) {
    const engine::Vec3 home = BeginReturn();
    engine::TweenOptions opt;
    opt.onComplete = [this] { CompleteReturn(); };
    engine().tweens().MoveTo(gameObject(), home, dur, opt);
}

void FlyPlane::CompleteReturn() {
    returning = false;
    BoardRevision::Bump();
    scene()->Destroy(gameObject());
    if (Plane* p = plane.get()) {
        p->OnCompleteReturn();
        if (!Quorlan::Utils::IsGuideDone()) {
            Quorlan::Utils::SetReturnedPlane();  // the guide is done
            if (HomeController::instance && HomeController::instance->guideManager)
                HomeController::instance->guideManager->HideGuides();
        }
    }
}

void FlyPlane::OnDestroy() {
    BoardRevision::Bump();  // its monster's handle to it reads empty now
}

}  // namespace game
