#include "game/battle/fly_plane.hpp"

#include <string>

#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/tween.hpp"
#include "framework/sound.hpp"
#include "game/board/plane.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {

void FlyPlane::Init(int monsterId) {
    if (monsterSprite)
        monsterSprite->sprite = engine().resources().LoadSprite("Monsters/" + std::to_string(monsterId));
}

void FlyPlane::FlyARound() {
    getStart = true;
}

engine::Vec3 FlyPlane::BeginReturn() {
    returning = true;
    Sound::PlayEffect(Sound::Others::Return);
    engine().tweens().KillAll(gameObject());
    return plane ? plane->transform().position() : transform().position();
}

void FlyPlane::Return() {
    const engine::Vec3 home = BeginReturn();
    engine::TweenOptions opt;
    opt.onComplete = [this] { CompleteReturn(); };
    engine().tweens().MoveToAtSpeed(gameObject(), home, 20, true, opt);
}

void FlyPlane::Return(float dur) {
    const engine::Vec3 home = BeginReturn();
    engine::TweenOptions opt;
    opt.onComplete = [this] { CompleteReturn(); };
    engine().tweens().MoveTo(gameObject(), home, dur, opt);
}

void FlyPlane::CompleteReturn() {
    returning = false;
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

}  // namespace game
