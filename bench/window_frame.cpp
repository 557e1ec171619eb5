// CPU time of one frame of the home screen with a full board (15 monsters, 6 of them flying) at
// 1280 x 720, against a bare SDL2 loop that draws as many textured sprites and texts of the same
// total size. Target: at most 1.3 times the bare loop.
//
// Needs a display: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_window_frame
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/game_session.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "framework/c_player_prefs.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_layout.hpp"
#include "platform/bare_scene_sdl.hpp"
#include "platform/renderer_sdl.hpp"
#include "platform/window_sdl.hpp"

namespace {

// The whole process (the software rasteriser of a virtual display draws on threads of its own),
// and the game's own thread alone.
struct Cpu {
    double process = 0, thread = 0;
    static Cpu Now() {
        timespec p{}, t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &p);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return {double(p.tv_sec) + p.tv_nsec * 1e-9, double(t.tv_sec) + t.tv_nsec * 1e-9};
    }
    Cpu PerFrameSince(const Cpu& start, long frames) const {
        return {(process - start.process) / double(frames), (thread - start.thread) / double(frames)};
    }
};

struct Run {
    std::unique_ptr<platform::SdlWindow> window;
    platform::RenderStats home;  // what one home frame drew
    Cpu homeCpu;                 // CPU seconds per frame
};
Run& Shared() {
    static Run r;
    return r;
}

// The monster that stands for a tier.
int Face(int tier) {
    auto& by = GameConfigs::intance->tierToMonsterData;
    auto it = by.find(tier);
    return it == by.end() || it->second.empty() ? 0 : it->second[0].id;
}

// Fifteen places, as the board lays them out, with a monster of a rising tier on each; the first
// six are sent flying laps. All of it through the game's own board and monsters.
void FillBoard(engine::Scene& s) {
    game::HomeController* home = game::HomeController::instance;
    game::ParkingManager* board = home->parkingManager;
    while (!board->GetPlace(14)) board->SpawnNewPlace();
    board->UpdatePlacePosition();
    for (int i = 0; i < 15; ++i) {
        game::ParkingPlace* place = board->GetPlace(i);
        if (!place->IsEmpty()) continue;
        game::Plane* monster = home->SpawnAPlane(Face(1 + i), place, false);
        if (monster && i < 6) monster->StartFlyInSecond(0.4f * i);  // six slots: see BM_HomeFrame
    }
    for (auto* name : {"CoinsText", "RubiesText"})
        if (auto* t = s.Find(name)) t->GetComponent<engine::UIText>()->text = "12,345K";
}

void BM_HomeFrame(benchmark::State& state) {
    Run& run = Shared();
    const auto save =
        std::filesystem::temp_directory_path() / ("mergelings-bench-" + std::to_string(::getpid()));
    {
        app::SessionOptions o;
        o.saveDir = save.string();
        o.seed = 7;
        o.headless = true;  // straight to the home screen
        auto renderer = std::make_unique<platform::SdlRenderer>(run.window->renderer());
        renderer->SetInlineIcons(game::InlineIconPaths());
        platform::SdlRenderer* r = renderer.get();
        engine::SystemDeviceClock clock;
        app::GameSession session(o, std::move(renderer), std::make_unique<engine::HeadlessAudio>(), &clock);
        // Six battle slots for the six flyers, stored as the home scene reads them: with the cipher on.
        CPlayerPrefs::useRijndael(true);
        Quorlan::Utils::SetNumOfSlot(6);
        session.Start();
        session.Frame(1.0 / 60);
        FillBoard(*session.engine().scene());
        // A few seconds in: every flyer is out on the road and every texture is made.
        for (int i = 0; i < 240; ++i) {
            session.Frame(1.0 / 60);
            run.window->Present();
        }
        long frames = 0;
        const Cpu start = Cpu::Now();
        for (auto _ : state) {
            run.window->PumpEvents(session.engine().input());
            session.Frame(1.0 / 60);
            run.window->Present();
            ++frames;
        }
        run.homeCpu = Cpu::Now().PerFrameSince(start, frames);
        run.home = r->stats();
        state.counters["sprites"] = run.home.sprites;
        state.counters["images"] = run.home.images + run.home.boxes + run.home.icons;
        state.counters["texts"] = run.home.texts;
        state.counters["cpu_ms"] = run.homeCpu.process * 1e3;
        state.counters["thread_ms"] = run.homeCpu.thread * 1e3;
    }
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_HomeFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_BareSdlLoop(benchmark::State& state) {
    Run& run = Shared();
    const int textured = run.home.sprites + run.home.images + run.home.boxes + run.home.icons;
    const double textArea = run.home.texts * 120.0 * 30;
    const double side = std::sqrt(std::max(1.0, run.home.area - textArea) / std::max(1, textured));
    platform::BareScene bare(run.window->renderer(), textured, static_cast<float>(side), run.home.texts);
    for (int i = 0; i < 60; ++i) bare.Frame();
    long frames = 0;
    const Cpu start = Cpu::Now();
    for (auto _ : state) {
        bare.Frame();
        ++frames;
    }
    const Cpu cpu = Cpu::Now().PerFrameSince(start, frames);
    state.counters["sprites"] = textured;
    state.counters["texts"] = run.home.texts;
    state.counters["cpu_ms"] = cpu.process * 1e3;
    state.counters["thread_ms"] = cpu.thread * 1e3;
    state.counters["home_vs_bare"] = run.homeCpu.process / cpu.process;  // target <= 1.3
    state.counters["thread_home_vs_bare"] = run.homeCpu.thread / cpu.thread;
}
BENCHMARK(BM_BareSdlLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    platform::SdlWindow::Options o;
    o.vsync = false;  // as fast as it goes: we measure work, not the screen's rate
    Shared().window = platform::SdlWindow::Open(o, &error);
    if (!Shared().window) {
        std::cerr << "bench_window_frame: " << error << " (run it under xvfb-run)\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Shared().window.reset();
    return 0;
}
