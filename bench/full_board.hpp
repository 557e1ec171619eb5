#pragma once
#include <filesystem>
#include <memory>
#include <utility>

#include "app/game_session.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/render.hpp"
#include "framework/c_player_prefs.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/resources/game_resources.hpp"
#include "game/scenes/home_controller.hpp"

namespace bench {

// The home scene at its busiest, as a player reaches it and through the game's own board, flight
// and battle: the session as the game builds it (every panel in the scene, hidden), a full board of
// 15 places each with a monster of a rising tier, 6 of them flying laps, and the boss being
// replaced in every frame. Headless when given the headless renderer.
class FullBoard {
  public:
    static constexpr int kPlaces = 15;
    static constexpr int kFlying = 6;

    FullBoard(const std::filesystem::path& saveDir, std::unique_ptr<engine::RenderBackend> renderer,
              engine::SteppedDeviceClock* clock) {
        app::SessionOptions o;
        o.saveDir = saveDir.string();
        o.seed = 7;
        o.headless = true;  // straight to the home screen, as a scenario starts
        session_ = std::make_unique<app::GameSession>(o, std::move(renderer),
                                                      std::make_unique<engine::HeadlessAudio>(), clock);
        // Stored as the home scene reads them: with the cipher on.
        CPlayerPrefs::useRijndael(true);
        Quorlan::Utils::SetNumOfSlot(kFlying);
        Quorlan::Utils::SetNumOfPlaces(kPlaces);
        Quorlan::Utils::SetUnlockedPlaneLevel(kPlaces);
        session_->Start();
        session_->Frame(1.0 / 60);
        game::HomeController* home = game::HomeController::instance;
        game::ParkingManager* board = home->parkingManager;
        for (int i = 0; i < kPlaces; ++i) {
            game::ParkingPlace* place = board->GetPlace(i);
            if (!place || !place->IsEmpty()) continue;
            game::Plane* monster = home->SpawnAPlane(Face(1 + i), place, false);
            if (monster && i < kFlying) monster->StartFly();
        }
        // Every flyer well out on the road, a lap or two paid.
        for (int i = 0; i < 600; ++i) Frame();
        // A board that draws (bench_window_frame's) has its pictures made ahead on workers: they
        // belong to the start, not to the frames the process's CPU time counts. A headless board
        // paints none, and finds nothing to wait for.
        game::WaitForAssetsMadeAhead();
    }
    ~FullBoard() { session_->Quit(); }
    FullBoard(const FullBoard&) = delete;
    FullBoard& operator=(const FullBoard&) = delete;

    // One frame of 1/60 s.
    void Frame() {
        game::RunSlotManager* battle = game::HomeController::instance->slotManager;
        if (!battle->isReplacingBoss) {
            // The next hit beats the boss: the replacement runs in every frame.
            battle->bossHitCount = battle->bossHitThreshold;
            battle->ShowGoalAnimation();
        }
        session_->Frame(1.0 / 60);
    }
    app::GameSession& session() { return *session_; }
    int flying() const { return game::HomeController::instance->slotManager->numRun; }
    int places() const {
        return static_cast<int>(game::HomeController::instance->parkingManager->places.size());
    }
    bool replacingBoss() const { return game::HomeController::instance->slotManager->isReplacingBoss; }

  private:
    // The monster that stands for a tier.
    static int Face(int tier) {
        auto& by = GameConfigs::intance->tierToMonsterData;
        auto it = by.find(tier);
        return it == by.end() || it->second.empty() ? 0 : it->second[0].id;
    }

    std::unique_ptr<app::GameSession> session_;
};

}  // namespace bench
