#include "game/scenes/game_master.hpp"

#include "engine/runtime/scene.hpp"
#include "framework/framework_objects.hpp"

namespace game {

void GameMaster::Awake() {
    if (ClaimInstance(instance, this)) scene()->DontDestroyOnLoad(gameObject());
}

void GameMaster::OnDestroy() {
    ReleaseInstance(instance, this);
}

}  // namespace game
