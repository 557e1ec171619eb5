#include "game/scenes.hpp"

#include "engine/log.hpp"
#include "engine/ui.hpp"

namespace game {
namespace {

// A lap runner for the road, until the real monsters fly.
struct DemoFlyer : engine::Component {
    int laps = 0;
    void Start() override { Lap(); }
    void Lap() {
        engine::TweenOptions opt;
        opt.onComplete = [this] {
            ++laps;
            engine().audio().PlayOneShot(engine().resources().LoadAudio("Coin"), 1);
            Lap();
        };
        engine().tweens().MoveAlongPath(gameObject(), *scene(), "Road", 4.0f, true, opt);
    }
};

void BuildFirstScene(engine::Scene& s) {
    engine::GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* play = s.CreateObject("PlayButton", canvas);
    play->transform.localPosition = {640, 460, 0};
    auto* b = play->AddComponent<engine::UIButton>();
    b->size = {260, 100};
    b->AddListener([&s] { s.engine().LoadScene(kHomeSceneIndex); });
}

void BuildHomeScene(engine::Scene& s) {
    s.RegisterPath("Road", engine::ScenePath{{{-6, -2.5f, 0}, {-1.5f, -2.5f, 0}, {-1.5f, 2.5f, 0}, {-6, 2.5f, 0}},
                                             true});
    engine::GameObject* flyer = s.CreateObject("DemoFlyer");
    flyer->transform.localPosition = {-6, -2.5f, 0};
    flyer->AddComponent<engine::SpriteRenderer>()->sortingOrder = 5;
    flyer->AddComponent<DemoFlyer>();
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(kFirstSceneIndex, "First", BuildFirstScene);
    engine.RegisterScene(kHomeSceneIndex, "Home", BuildHomeScene);
}

void PrepareFromFirstScene(engine::Engine& engine) { engine.clock().targetFrameRate = 60; }

}  // namespace game
