// Wall time and CPU of one frame of the home screen in its window (a full board of 15 places, 6
// monsters flying laps, the boss replacing, every panel in the scene and hidden) against a bare
// SDL2 loop that makes the very same drawing calls: the frame's own pictures at the same places and
// sizes, with the same colours and blending, recorded from the game's frames just before and
// replayed with nothing of the game around it. Both sides pump events and present. Rounds of the
// two alternate, on the OpenGL renderer and on SDL's software renderer, in one run; each side's
// figure is the median of its rounds. Goal: at most 1.2 times the bare loop, wall time and CPU, on
// both renderers.
//
// Needs a display; a virtual one of its own: scripts/with-display build/release/bench/bench_window_frame
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "bench/full_board.hpp"
#include "bench/goal.hpp"
#include "bench/times.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "game/scenes/home_layout.hpp"
#include "platform/draw_list_sdl.hpp"
#include "platform/renderer_sdl.hpp"
#include "platform/window_sdl.hpp"

namespace {

constexpr int kFrames = 240;  // a round
constexpr int kRounds = 5;

using bench::Times;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Result {
    std::string renderer;
    double homeWall = 0, homeCpu = 0, bareWall = 0, bareCpu = 0;
    size_t calls = 0;
    platform::RenderStats stats;
};

bool Measure(const std::string& rendererName, Result& out) {
    std::string error;
    platform::SdlWindow::Options wo;
    wo.vsync = false;  // as fast as it goes: we measure work, not the screen's rate
    wo.renderer = rendererName;
    auto window = platform::SdlWindow::Open(wo, &error);
    if (!window) {
        std::fprintf(stderr, "bench_window_frame: %s (run it under scripts/with-display)\n", error.c_str());
        return false;
    }
    out.renderer = window->rendererName();
    if (out.renderer != rendererName) {
        std::fprintf(stderr, "bench_window_frame: asked for '%s', drawing with '%s'\n", rendererName.c_str(),
                     out.renderer.c_str());
        return false;
    }
    const auto save =
        std::filesystem::temp_directory_path() / ("mergelings-bench-window-" + std::to_string(::getpid()));
    {
        auto renderer = std::make_unique<platform::SdlRenderer>(window->renderer());
        renderer->SetInlineIcons(game::InlineIconPaths());
        renderer->SetClearColor(engine::Color::Rgba8(96, 170, 92));
        platform::SdlRenderer* draw = renderer.get();
        engine::SteppedDeviceClock clock;
        bench::FullBoard board(save, std::move(renderer), &clock);
        app::GameSession& session = board.session();
        engine::Engine& e = session.engine();
        auto homeFrame = [&] {
            window->PumpEvents(e.input());
            board.Frame();
            window->Present();
        };
        for (int i = 0; i < kFrames; ++i) homeFrame();  // every texture made, the flyers out

        std::vector<platform::SdlDrawList> recorded(kFrames / 2);
        std::vector<double> homeWall, homeCpu, bareWall, bareCpu;
        for (int round = 0; round < kRounds; ++round) {
            Times start = Times::Now();
            for (int i = 0; i < kFrames; ++i) homeFrame();
            const Times home = Times::Now().PerFrameSince(start, kFrames);
            homeWall.push_back(home.wall);
            homeCpu.push_back(home.cpu);
            out.stats = draw->stats();

            // The frames just drawn, again, so that every texture they use is still there.
            for (auto& list : recorded) {
                draw->RecordInto(&list);
                homeFrame();
            }
            draw->RecordInto(nullptr);
            start = Times::Now();
            for (int i = 0; i < kFrames; ++i) {
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                }
                recorded[i % recorded.size()].Replay(window->renderer());
                SDL_RenderPresent(window->renderer());
            }
            const Times bare = Times::Now().PerFrameSince(start, kFrames);
            bareWall.push_back(bare.wall);
            bareCpu.push_back(bare.cpu);
        }
        out.calls = recorded.back().calls().size();
        out.homeWall = Median(homeWall), out.homeCpu = Median(homeCpu);
        out.bareWall = Median(bareWall), out.bareCpu = Median(bareCpu);
    }
    std::filesystem::remove_all(save);
    return true;
}

}  // namespace

int main() {
    std::vector<Result> results;
    for (const char* name : {"opengl", "software"}) {
        Result r;
        if (!Measure(name, r)) return 1;
        results.push_back(r);
    }
    std::printf("%-9s %12s %12s %12s %12s %8s %8s %6s\n", "renderer", "home wall", "bare wall", "home cpu",
                "bare cpu", "wall x", "cpu x", "calls");
    for (const Result& r : results)
        std::printf("%-9s %9.3f ms %9.3f ms %9.3f ms %9.3f ms %8.2f %8.2f %6zu\n", r.renderer.c_str(),
                    r.homeWall * 1e3, r.bareWall * 1e3, r.homeCpu * 1e3, r.bareCpu * 1e3,
                    r.homeWall / r.bareWall, r.homeCpu / r.bareCpu, r.calls);
    const platform::RenderStats& s = results.back().stats;
    std::printf("one home frame: %d sprites, %d pictures, %d boxes, %d texts, %d icons\n", s.sprites,
                s.images, s.boxes, s.texts, s.icons);
    for (const Result& r : results) {
        bench::PrintGoal("window_frame." + r.renderer + ".wall_home_over_bare", r.homeWall / r.bareWall,
                         "<=", 1.2);
        bench::PrintGoal("window_frame." + r.renderer + ".cpu_home_over_bare", r.homeCpu / r.bareCpu,
                         "<=", 1.2);
    }
    return 0;
}
