#include "game/scenes/base_controller.hpp"

#include "economy/currency_controller.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/storage/prefs_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "framework/timer.hpp"
#include "game/scenes/game_master.hpp"

namespace game {

void BaseController::Awake() {
    if (!GameMaster::instance && gameMaster) scene()->Instantiate(gameMaster);
    // Our tweens are two-dimensional already: there is no mode to switch. The preference cipher
    // was switched on with the services, before any scene was made.
    numofEnterScene = CUtils::IncreaseNumofEnterScene(sceneName);
    coinSaves = CurrencyController::SaveCount();
    engine().afterFrame().Connect(this, &BaseController::AfterFrame);
}

void BaseController::CommitStore(bool urgent) {
    CurrencyController::SavePendingCoinIfDue();
    if (CurrencyController::SaveCount() != coinSaves) urgent = true;
    const double now = engine().time();
    if (!urgent) {
        if (!CPlayerPrefs::Store().HasUnsavedChanges()) {
            changedSince = -1;
            return;
        }
        if (changedSince < 0) changedSince = now;
        if (now - changedSince < kCommitDelay) return;
    }
    // Coins added after a save earlier in this frame go along, so the commit is of one moment.
    if (urgent) CurrencyController::SavePendingCoin();
    coinSaves = CurrencyController::SaveCount();
    // A store that cannot be written is tried again after the delay, not at every frame.
    changedSince = CPlayerPrefs::Save() ? -1 : now;
}

void BaseController::Start() {
    CPlayerPrefs::Save();
    Music* player = Music::instance;
    if (music == Music::Type::None || !player) return;
    const bool playing = player->audioSource && player->audioSource->isPlaying();
    if (player->currentType != music || !playing) player->StartRoutine(player->PlayNewMusic(music));
}

void BaseController::OnApplicationPause(bool pause) {
    engine::Log().info("On Application Pause");
    CPlayerPrefs::Save();
    if (!pause) Timer::Schedule(this, kInterstitialDelay, [] { ShowInterstitialAd(); });
}

void BaseController::ShowInterstitialAd() {
    CUtils::ShowInterstitialAd();
}

}  // namespace game
