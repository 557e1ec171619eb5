#include "game/scenes.hpp"

#include "framework/c_player_prefs.hpp"
#include "game/first_scene.hpp"
#include "game/home_layout.hpp"

namespace game {
namespace {

void BuildHomeScene(engine::Scene& s) {
    HomeLayout layout = BuildHomeLayout(s);
    // Until the board lays out its own places, the four places of a new player stand in the grid.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* place = s.Instantiate(layout.placeTemplate, layout.board);
        place->transform.localPosition = {(i % 2 - 0.5f) * 1.2f, (0.5f - i / 2) * 1.2f, 0};
    }
    // And until the battle slots manage themselves, the two of a new player.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* slot = s.Instantiate(layout.slotTemplate, layout.slotManager);
        slot->transform.localPosition = {0, (i - 0.5f) * 0.2f, 0};
    }
}

}  // namespace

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
