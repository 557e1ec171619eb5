#include "app/window_main.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "app/game_session.hpp"
#include "engine/paint/image.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/clock.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "game/scenes/first_scene.hpp"
#include "game/scenes/home_layout.hpp"
#include "game/scenes/scenes.hpp"
#include "platform/audio_sdl.hpp"
#include "platform/renderer_sdl.hpp"
#include "platform/window_sdl.hpp"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Drives the window test: presses play the way a person would (a click through the window's
// event queue), waits for the home screen to settle, keeps a picture of it and ends the run.
class TestShot {
  public:
    TestShot(std::string file, platform::SdlWindow& window) : file_(std::move(file)), window_(window) {}

    // After each frame is drawn and before it is shown. Returns the exit status once done.
    std::optional<int> AfterFrame(engine::Engine& e) {
        ++frames_;
        if (Clock::now() - started_ > std::chrono::seconds(30)) {
            std::cerr << "mergelings: the home screen did not come up within 30 seconds\n";
            return 1;
        }
        engine::Scene* scene = e.scene();
        if (!scene) return std::nullopt;
        if (!clicked_ && frames_ >= 10) {
            engine::GameObject* play = scene->Find("ButtonPlay");
            auto* button = play ? play->GetComponent<engine::UIButton>() : nullptr;
            if (!button) {
                std::cerr << "mergelings: there is no play button on the first scene\n";
                return 1;
            }
            const engine::Rect r = button->CanvasRect();
            window_.PushClick({r.x + r.w / 2, r.y + r.h / 2});
            clicked_ = true;
            return std::nullopt;
        }
        // Settled: on the home scene, the fade lifted, and a second of the scene drawn.
        if (!clicked_ || scene->name() != "Home" || scene->Find("ScreenFader")) return std::nullopt;
        if (++homeFrames_ < 60) return std::nullopt;
        auto pixels = window_.ReadPixels();
        if (!pixels || !platform::SaveImageBmp(*pixels, file_)) {
            std::cerr << "mergelings: cannot save the screenshot '" << file_ << "'\n";
            return 1;
        }
        std::cout << "screenshot " << file_ << " " << pixels->width << "x" << pixels->height << std::endl;
        return 0;
    }

  private:
    std::string file_;
    platform::SdlWindow& window_;
    Clock::time_point started_ = Clock::now();
    long frames_ = 0, homeFrames_ = 0;
    bool clicked_ = false;
};

}  // namespace

int RunWindow(const WindowOptions& options) {
    // Pictures and sounds take shape on other threads while the game loads and the window opens.
    game::StartMakingAssetsAhead(game::AssetsAhead::FirstScreen);
    auto renderer = std::make_unique<platform::SdlRenderer>(nullptr);
    platform::SdlRenderer* draw = renderer.get();
    renderer->SetInlineIcons(game::InlineIconPaths());
    renderer->SetClearColor(engine::Color::Rgba8(96, 170, 92));
    auto audio = platform::OpenAudioOrHeadless();
    auto* speaker = dynamic_cast<platform::SdlAudio*>(audio.get());

    // The game loads before the window opens: a game that cannot start never shows a window.
    // The window is declared first so that it outlives the textures the game draws with.
    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<GameSession> made;
    SessionOptions so;
    so.saveDir = options.saveDir;
    so.seed = options.seed;
    so.headless = false;
    so.dev = options.dev;
    engine::SystemDeviceClock deviceClock;
    try {
        made = std::make_unique<GameSession>(so, std::move(renderer), std::move(audio), &deviceClock);
    } catch (const SessionError& e) {
        std::cerr << "mergelings: " << e.what() << "\n";
        game::WaitForAssetsMadeAhead();
        return e.status;
    }
    GameSession& session = *made;
    game::MakePicturesAhead(game::FirstScenePictures());

    std::string error;
    window = platform::SdlWindow::Open({}, &error);
    if (!window) {
        std::cerr << "mergelings: " << error << "\n"
                  << "(without a display, play a scenario: mergelings --headless --script FILE)\n";
        session.Abandon();  // nothing was played: nothing to save
        return 1;
    }
    draw->SetTarget(window->renderer());
    if (speaker) {
        // The music is made after the first frame: it joins when it first plays.
        speaker->SetLateSamples([](const std::string& name) { return game::GameSoundSamples(name); });
        session.engine().resources().SetSoundGenerator(game::SoundsWithMusicLater());
    }
    session.Start();
    engine::Engine& e = session.engine();

    std::optional<TestShot> shot;
    if (!options.testShot.empty()) shot.emplace(options.testShot, *window);

    int status = 0;
    bool paused = false;
    auto last = Clock::now();
    auto deadline = last;
    for (;;) {
        const platform::WindowEvents ev = window->PumpEvents(e.input());
        if (ev.pause && *ev.pause != paused) {
            paused = *ev.pause;
            session.Pause(paused);
        }
        if (ev.quit) break;
        const auto now = Clock::now();
        // A long stall (a dragged window, a debugger) is one slow frame, not a leap in game time.
        const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.1);
        last = now;
        session.Frame(dt);
        if (shot) {
            if (auto done = shot->AfterFrame(e)) {
                status = *done;
                break;
            }
        }
        window->Present();
        if (e.clock().frame == 1) game::StartMakingAssetsAhead(game::AssetsAhead::ScreensAndMusic);
        if (options.reportFirstFrame) {
            const auto ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
            std::cout << "first-frame-ns " << ns.count() << std::endl;
            break;
        }
        if (e.quitRequested()) break;

        // Paced to the target rate; a minimised window barely ticks.
        const int fps = paused ? 10 : std::max(1, e.clock().targetFrameRate);
        deadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        const auto after = Clock::now();
        if (deadline < after - std::chrono::milliseconds(100)) deadline = after;
        if (deadline > after) std::this_thread::sleep_until(deadline);
    }
    session.Quit();
    return status;
}

}  // namespace app
