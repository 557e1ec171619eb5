#include "game/scenes/base_controller.hpp"

#include "engine/runtime/audio.hpp"
#include "engine/runtime/log.hpp"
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
