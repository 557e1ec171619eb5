#include "app/game_session.hpp"

#include "engine/log.hpp"
#include "game/scenes.hpp"

namespace app {

GameSession::GameSession(SessionOptions options, std::unique_ptr<engine::RenderBackend> renderer,
                         std::unique_ptr<engine::AudioBackend> audio, engine::SystemDeviceClock* deviceClock)
    : options_(std::move(options)),
      engine_(std::make_unique<engine::Engine>(std::move(renderer), std::move(audio))),
      deviceClock_(deviceClock) {
    engine_->tweens().SetSeed(options_.seed ? options_.seed : 12345);
    game::RegisterGameScenes(*engine_);
}

GameSession::~GameSession() {
    if (!quit_) Quit();
}

void GameSession::Start() {
    if (options_.headless) {
        game::PrepareFromFirstScene(*engine_);
        engine_->LoadScene(game::kHomeSceneIndex);
    } else {
        engine_->LoadScene(game::kFirstSceneIndex);
    }
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    engine_->Quit();
}

}  // namespace app
