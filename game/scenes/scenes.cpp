/*
 * Binds the two scene indices to the functions that build those scenes, and sets the target of 60
 * frames per second.
 */
#include "game/scenes/scenes.hpp"

#include "engine/runtime/clock.hpp"
#include "game/scenes/first_scene.hpp"
#include "game/scenes/home_scene.hpp"

namespace game {

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(kFirstSceneIndex, "First", BuildFirstScene);
    engine.RegisterScene(kHomeSceneIndex, "Home", BuildHomeScene);
}

void PrepareFromFirstScene(engine::Engine& engine) {
    engine.clock().targetFrameRate = 60;
}

}  // namespace game
