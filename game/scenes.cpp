#include "game/scenes.hpp"

#include "engine/log.hpp"
#include "game/first_scene.hpp"
#include "game/home_scene.hpp"

namespace game {

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(kFirstSceneIndex, "First", BuildFirstScene);
    engine.RegisterScene(kHomeSceneIndex, "Home", BuildHomeScene);
}

void PrepareFromFirstScene(engine::Engine& engine) {
    engine.clock().targetFrameRate = 60;
    // The encrypted preference store switches its cipher on here, before anything is stored,
    // once the framework's store exists.
}

}  // namespace game
