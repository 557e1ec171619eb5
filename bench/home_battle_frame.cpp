// The headless cost of one frame of the real home scene at its busiest: a full board of 15 places,
// 6 monsters flying laps (their goal contacts, lap payments and coin bursts included) and the boss
// being replaced, all through the game's own board, flight and battle. Reported against the engine's
// busy-scene frame of bench_engine_frame (60 objects, 20 tweens, 10 routines), measured in the same
// run: "home_vs_busy" is how many such frames one home frame costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/game_session.hpp"
#include "bench/busy_scene.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "framework/c_player_prefs.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"

namespace {

constexpr int kPlaces = 15;
constexpr int kFlying = 6;

double& BusyFrameSeconds() {
    static double s = 0;
    return s;
}

// The reference: the engine's busy scene, as bench_engine_frame measures it.
void BM_BusyEngineFrame(benchmark::State& state) {
    engine::Engine e(nullptr, nullptr);
    e.RegisterScene(0, "Bench", bench::BuildBusyScene);
    e.LoadScene(0);
    e.Frame(1.0 / 60);
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        e.Frame(1.0 / 60);
        ++frames;
    }
    BusyFrameSeconds() =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}
BENCHMARK(BM_BusyEngineFrame)->Unit(benchmark::kMicrosecond);

// The monster that stands for a tier.
int Face(int tier) {
    auto& by = GameConfigs::intance->tierToMonsterData;
    auto it = by.find(tier);
    return it == by.end() || it->second.empty() ? 0 : it->second[0].id;
}

void BM_HomeBattleFrame(benchmark::State& state) {
    const auto save =
        std::filesystem::temp_directory_path() / ("mergelings-bench-battle-" + std::to_string(::getpid()));
    {
        app::SessionOptions o;
        o.saveDir = save.string();
        o.seed = 7;
        o.headless = true;
        engine::SystemDeviceClock clock;
        app::GameSession session(o, std::make_unique<engine::HeadlessRenderer>(),
                                 std::make_unique<engine::HeadlessAudio>(), &clock);
        // Stored as the home scene reads them: with the cipher on.
        CPlayerPrefs::useRijndael(true);
        Quorlan::Utils::SetNumOfSlot(kFlying);
        Quorlan::Utils::SetNumOfPlaces(kPlaces);
        Quorlan::Utils::SetUnlockedPlaneLevel(kPlaces);
        session.Start();
        session.Frame(1.0 / 60);
        game::HomeController* home = game::HomeController::instance;
        game::ParkingManager* board = home->parkingManager;
        for (int i = 0; i < kPlaces; ++i) {
            game::ParkingPlace* place = board->GetPlace(i);
            if (!place || !place->IsEmpty()) continue;
            game::Plane* monster = home->SpawnAPlane(Face(1 + i), place, false);
            if (monster && i < kFlying) monster->StartFly();
        }
        game::RunSlotManager* battle = home->slotManager;
        // Every flyer well out on the road, a lap or two paid.
        for (int i = 0; i < 600; ++i) session.Frame(1.0 / 60);

        long frames = 0, replacing = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            if (!battle->isReplacingBoss) {
                // The next hit beats the boss: the replacement runs in every frame measured.
                battle->bossHitCount = battle->bossHitThreshold;
                battle->ShowGoalAnimation();
            }
            session.Frame(1.0 / 60);
            replacing += battle->isReplacingBoss;
            ++frames;
        }
        const double perFrame =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
        state.counters["flying"] = battle->numRun;
        state.counters["places"] = static_cast<double>(board->places.size());
        state.counters["replacing_share"] = static_cast<double>(replacing) / frames;
        state.counters["x_realtime"] = (1.0 / 60) / perFrame;
        if (BusyFrameSeconds() > 0) state.counters["home_vs_busy"] = perFrame / BusyFrameSeconds();
        session.Quit();
    }
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_HomeBattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
