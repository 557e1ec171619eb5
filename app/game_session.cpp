#include "app/game_session.hpp"

#include "engine/log.hpp"
#include "engine/prefs_store_sqlite.hpp"
#include "engine/save_folder.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "game/home_scene.hpp"
#include "game/scenes.hpp"

namespace app {

GameSession::GameSession(SessionOptions options, std::unique_ptr<engine::RenderBackend> renderer,
                         std::unique_ptr<engine::AudioBackend> audio, engine::SystemDeviceClock* deviceClock)
    : options_(std::move(options)),
      engine_(std::make_unique<engine::Engine>(std::move(renderer), std::move(audio))),
      deviceClock_(deviceClock) {
    if (auto folder = engine::ResolveSaveFolder(
            options_.saveDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options_.saveDir));
        folder && engine::CreateSaveFolder(*folder))
        prefs_ = engine::OpenSqlitePreferenceStore(*folder);
    if (!prefs_) prefs_ = engine::MakeMemoryPreferenceStore();
    CPlayerPrefs::SetStore(prefs_.get());
    CUtils::SetDeviceClock(deviceClock_);
    game::PrepareBoardRun(options_.seed);
    engine_->tweens().SetSeed(options_.seed ? options_.seed : 12345);
    game::RegisterGameScenes(*engine_);
}

GameSession::~GameSession() {
    if (!quit_) Quit();
    engine_.reset();
    CPlayerPrefs::SetStore(nullptr);
    CUtils::SetDeviceClock(nullptr);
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
    CPlayerPrefs::Save();
}

}  // namespace app
