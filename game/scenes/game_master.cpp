/*
 * Only the copy that claims the instance is carried across scene loads; OnDestroy gives the claim
 * back.
 */
#include "game/scenes/game_master.hpp"

#include "engine/runtime/scene.hpp"
#include "engine/runtime/single_instance.hpp"

namespace game {

void GameMaster::Awake() {
    if (engine::ClaimInstance(instance, this)) scene()->DontDestroyOnLoad(gameObject());
}

void GameMaster::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

}  // namespace game
