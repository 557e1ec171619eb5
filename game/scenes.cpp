/*
 * Ties the two build indices to the functions that build their scenes, and sets the frame rate
 * target and preference cipher ahead of any stored value.
 */
#include "game/scenes.hpp"

#include "framework/c_player_prefs.hpp"
#include "game/first_scene.hpp"
#include "game/home_scene.hpp"

namespace game {

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(kFirstSceneIndex, "First", BuildFirstScene);
    engine.RegisterScene(kHomeSceneIndex, "Home", BuildHomeScene);
}

void PrepareFromFirstScene(engine::Engine& engine) {
    engine.clock().targetFrameRate = 60;
    // Before anything is stored.
    CPlayerPrefs::useRijndael(true);
}

}  // namespace game
