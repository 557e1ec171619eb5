#include "game/scenes.hpp"

#include "engine/log.hpp"
#include "engine/ui.hpp"
#include "game/home_scene.hpp"

namespace game {
namespace {

void BuildFirstScene(engine::Scene& s) {
    engine::GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* play = s.CreateObject("PlayButton", canvas);
    play->transform.localPosition = {640, 460, 0};
    auto* b = play->AddComponent<engine::UIButton>();
    b->size = {260, 100};
    b->AddListener([&s] { s.engine().LoadScene(kHomeSceneIndex); });
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(kFirstSceneIndex, "First", BuildFirstScene);
    engine.RegisterScene(kHomeSceneIndex, "Home", BuildHomeScene);
}

void PrepareFromFirstScene(engine::Engine& engine) {
    engine.clock().targetFrameRate = 60;
}

}  // namespace game
