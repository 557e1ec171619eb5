#include "app/game_session.hpp"

#include "economy/economy_services.hpp"
#include "engine/log.hpp"
#include "engine/prefs_store_sqlite.hpp"
#include "engine/save_folder.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "framework/game_config.hpp"
#include "game/home_scene.hpp"
#include "game/scenes.hpp"
#include "platform/obscured_store_sqlite.hpp"

namespace app {

GameSession::GameSession(SessionOptions options, std::unique_ptr<engine::RenderBackend> renderer,
                         std::unique_ptr<engine::AudioBackend> audio, engine::SystemDeviceClock* deviceClock)
    : options_(std::move(options)),
      engine_(std::make_unique<engine::Engine>(std::move(renderer), std::move(audio))),
      deviceClock_(deviceClock) {
    if (auto folder = engine::ResolveSaveFolder(
            options_.saveDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options_.saveDir));
        folder && engine::CreateSaveFolder(*folder)) {
        auto file = engine::OpenSqlitePreferenceStore(*folder, {platform::SqliteObscuredStore::kTable});
        auto config = LoadGameConfigFile(DefaultGameConfigPath());
        if (file && config)
            obscured_ = std::make_unique<platform::SqliteObscuredStore>(file->File(), config->obscuredMacKey);
        prefs_ = std::move(file);
    }
    if (!prefs_) prefs_ = engine::MakeMemoryPreferenceStore();
    if (!obscured_) obscured_ = engine::MakeMemoryObscuredStore();
    CPlayerPrefs::SetStore(prefs_.get());
    CUtils::SetDeviceClock(deviceClock_);
    EconomyServices::SetObscuredStore(obscured_.get());
    EconomyServices::SetEngine(engine_.get());
    game::PrepareBoardRun(options_.seed);
    engine_->tweens().SetSeed(options_.seed ? options_.seed : 12345);
    game::RegisterGameScenes(*engine_);
}

GameSession::~GameSession() {
    if (!quit_) Quit();
    engine_.reset();
    EconomyServices::SetEngine(nullptr);
    EconomyServices::SetObscuredStore(nullptr);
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
