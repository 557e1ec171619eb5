#include "app/window_main.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/damaged_save_aside.hpp"
#include "app/game_session.hpp"
#include "app/quit_question.hpp"
#include "app/session_recorder.hpp"
#include "app/stop_signals.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/clock.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "framework/c_player_prefs.hpp"
#include "game/resources/game_resources.hpp"
#include "game/scenes/first_scene.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_layout.hpp"
#include "platform/audio_sdl.hpp"
#include "platform/house_advert_view.hpp"
#include "platform/message_window_sdl.hpp"
#include "platform/renderer_sdl.hpp"
#include "platform/window_placement.hpp"
#include "platform/window_sdl.hpp"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// The window's size, place and full screen, kept in the preferences for the next start.
constexpr const char* kWidthKey = "window_width";
constexpr const char* kHeightKey = "window_height";
constexpr const char* kXKey = "window_x";
constexpr const char* kYKey = "window_y";
constexpr const char* kFullscreenKey = "window_fullscreen";

std::optional<platform::WindowPlacement> RememberedPlacement() {
    if (!CPlayerPrefs::HasKey(kWidthKey) || !CPlayerPrefs::HasKey(kHeightKey)) return std::nullopt;
    platform::WindowPlacement p;
    p.width = CPlayerPrefs::GetInt(kWidthKey, p.width);
    p.height = CPlayerPrefs::GetInt(kHeightKey, p.height);
    if (CPlayerPrefs::HasKey(kXKey) && CPlayerPrefs::HasKey(kYKey))
        p.position = platform::ScreenRect{CPlayerPrefs::GetInt(kXKey), CPlayerPrefs::GetInt(kYKey), 0, 0};
    p.fullscreen = CPlayerPrefs::GetBool(kFullscreenKey, false);
    return p;
}

void RememberPlacement(const platform::WindowPlacement& p) {
    CPlayerPrefs::SetInt(kWidthKey, p.width);
    CPlayerPrefs::SetInt(kHeightKey, p.height);
    if (p.position) {
        CPlayerPrefs::SetInt(kXKey, p.position->x);
        CPlayerPrefs::SetInt(kYKey, p.position->y);
    } else {
        CPlayerPrefs::DeleteKey(kXKey);
        CPlayerPrefs::DeleteKey(kYKey);
    }
    CPlayerPrefs::SetBool(kFullscreenKey, p.fullscreen);
}

// The game steps by the headless run's fixed frame, whatever the display's pace, so that a
// recorded session replays exactly; a stall longer than this is a slower game, not a leap.
constexpr double kStep = 1.0 / 60;
constexpr double kLongestCatchUp = 0.1;
// How far the device clock may drift from the machine's before it catches up.
constexpr std::int64_t kClockSlackMillis = 250;

// The device clock moves with the game's steps. Whenever it has drifted from the machine's (a
// stall, a laptop woken, the date set by hand) it catches up in one shift, and it takes a new
// zone offset (summer time) when the machine does: a recording writes both down.
class MachineFollower {
  public:
    explicit MachineFollower(engine::SteppedDeviceClock& clock) : clock_(clock) {}
    void Follow(SessionRecorder* recorder) {
        const std::int64_t machine = engine::MachineUnixMillis();
        const std::int64_t drift = machine - clock_.NowUnixMillis();
        if (drift > kClockSlackMillis || drift < -kClockSlackMillis) {
            clock_.ShiftMillis(drift);
            if (recorder) recorder->ClockShifted(drift);
        }
        // An offset changes only at the turn of a minute, or when the zone is set.
        const std::int64_t minute = machine / 60000;
        if (minute == minute_) return;
        minute_ = minute;
        const int offset = engine::MachineUtcOffsetSeconds(machine);
        if (offset != clock_.LocalUtcOffsetSeconds()) {
            clock_.SetLocalUtcOffset(offset);
            if (recorder) recorder->ZoneChanged(offset);
        }
    }

  private:
    engine::SteppedDeviceClock& clock_;
    std::int64_t minute_ = 0;
};

// A seed for a session that names none: a recording must know which it played with.
std::uint32_t AnySeed() {
    std::random_device random;
    std::uint32_t seed = 0;
    while (seed == 0) seed = random();
    return seed;
}

// The most lines of a refusal a message window shows (broken tables can list dozens).
constexpr int kMostRefusalLines = 12;

enum class Refusal { Quit, NewGame };

// Shows why the game cannot start in a message window; for a save that cannot be read (when
// `offerNewGame`), asks whether to put it aside and begin anew. Without a display it says nothing
// more than the terminal was told.
Refusal TellRefusal(const SessionError& e, bool offerNewGame) {
    if (StopSignal()) return Refusal::Quit;
    std::string text;
    int lines = 0;
    for (size_t at = 0; at < std::string_view(e.what()).size();) {
        const std::string_view all(e.what());
        const size_t end = std::min(all.find('\n', at), all.size());
        if (++lines > kMostRefusalLines) {
            text += "\n...";
            break;
        }
        text += (text.empty() ? "" : "\n") + std::string(all.substr(at, end - at));
        at = end + 1;
    }
    const bool ask = offerNewGame && !e.damagedSave.empty();
    std::vector<std::string> buttons{"Quit"};
    if (ask) {
        text += "\n\nStart a new game? The saved game is kept aside in its folder, as it is.";
        buttons = {"Start a new game", "Quit"};
    }
    // Nothing was played, so a desktop that logs out while the window waits may end the game at once.
    StopSignalsEndAtOnce();
    std::string error;
    const std::optional<int> chosen = platform::AskInMessageWindow(kRefusalTitle, text, buttons, &error);
    if (!chosen) return Refusal::Quit;  // no display: the terminal has it
    return ask && *chosen == 0 ? Refusal::NewGame : Refusal::Quit;
}

}  // namespace

int RunWindow(const WindowOptions& options) {
    // Pictures and sounds take shape on other threads while the game loads and the window opens.
    game::StartMakingAssetsAhead(game::AssetsAhead::FirstScreen);
    // The backends go to the session; a start that is refused and tried again makes them anew.
    std::unique_ptr<platform::SdlRenderer> renderer;
    std::unique_ptr<engine::AudioBackend> audio;
    platform::SdlRenderer* draw = nullptr;
    platform::SdlAudio* speaker = nullptr;
    auto makeBackends = [&] {
        renderer = std::make_unique<platform::SdlRenderer>(nullptr);
        draw = renderer.get();
        renderer->SetInlineIcons(game::InlineIconPaths());
        renderer->SetClearColor(engine::Color::Rgba8(96, 170, 92));
        audio = platform::OpenAudioOrHeadless();
        speaker = dynamic_cast<platform::SdlAudio*>(audio.get());
    };
    makeBackends();

    // The game loads before the window opens: a game that cannot start never shows a window.
    // The window is declared first so that it outlives the textures the game draws with.
    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<GameSession> made;
    SessionOptions so;
    so.saveDir = options.saveDir;
    so.seed = options.seed != 0 || options.record.empty() ? options.seed : AnySeed();
    so.fresh = options.fresh;
    so.headless = false;
    so.dev = options.dev;
    engine::SteppedDeviceClock deviceClock;
    for (bool offered = false; !made;) {
        so.musicLater = speaker != nullptr;
        so.silent = speaker == nullptr;
        try {
            made = std::make_unique<GameSession>(so, std::move(renderer), std::move(audio), &deviceClock);
        } catch (const SessionError& e) {
            std::cerr << "mergelings: " << e.what() << "\n";
            // A player who started the game from the desktop sees no terminal: the reason is shown
            // in a window of its own, and a save that cannot be read may be put aside for a new game.
            if (TellRefusal(e, !offered) == Refusal::NewGame) {
                offered = true;
                std::filesystem::path aside;
                std::string why;
                if (PutDamagedSaveAside(e.damagedSave, deviceClock.NowUnixMillis(), &aside, &why)) {
                    std::cerr << "mergelings: the saved game is kept as " << aside.string()
                              << "; a new game begins\n";
                    makeBackends();
                    continue;
                }
                std::cerr << "mergelings: " << why << "\n";
                TellRefusal(SessionError(e.status, "The saved game could not be put aside: " + why), false);
            }
            game::WaitForAssetsMadeAhead();
            return e.status;
        }
    }
    GameSession& session = *made;
    std::string error;
    game::MakePicturesAhead(game::FirstScenePictures());
    game::MakePicturesAhead(platform::HouseAdvertView::Pictures());  // built with the first scene

    platform::SdlWindow::Options look;
    look.placement = RememberedPlacement();
    look.renderer = options.renderer;
    window = platform::SdlWindow::Open(look, &error);
    if (!window) {
        std::cerr << "mergelings: " << error << "\n"
                  << "(without a display, play a scenario: mergelings --headless --script FILE)\n";
        session.Abandon();  // nothing was played: nothing to save
        return 1;
    }
    // Only a game that opened its window records: one that cannot start leaves no files behind.
    std::optional<SessionRecorder> recorder;
    if (!options.record.empty()) {
        SessionRecorder::Start start;
        start.seed = so.seed;
        start.clockMillis = deviceClock.NowUnixMillis();
        start.zoneOffset = deviceClock.LocalUtcOffsetSeconds();
        start.fresh = options.fresh;
        start.saveFolder = session.saveFolder().string();
        start.debugKey = game::HomeController::debugKeyEnabled;
        // A replay starts from the save as it is now, before the game has played a frame on it.
        if (!options.fresh) {
            start.saveCopy = options.record + ".save";
            if (!session.CopySaveTo(start.saveCopy, &error)) {
                std::cerr << "mergelings: cannot keep the save the recording starts from: " << error << "\n";
                session.Abandon();
                return kExitBadCommand;
            }
        }
        recorder.emplace(options.record, start);
        if (!recorder->ok()) {
            std::cerr << "mergelings: " << recorder->error() << "\n";
            session.Abandon();
            return kExitBadCommand;
        }
    }
    draw->SetTarget(window->renderer());
    // The music is made after the first frame: it joins when it first plays.
    if (speaker)
        speaker->SetLateSamples([](const std::string& name) { return game::GameSoundSamples(name); });
    session.Start();
    engine::Engine& e = session.engine();

    WindowObserver* observer = options.observer;
    if (observer) observer->Started(*window, session);

    int status = 0;
    bool paused = false;
    QuitQuestion question;
    MachineFollower follower(deviceClock);
    SessionRecorder* rec = recorder ? &*recorder : nullptr;
    auto last = Clock::now();
    auto deadline = last;
    double lag = 0;  // real time not yet stepped
    bool drawnOnce = false;
    for (;;) {
        const platform::WindowEvents ev = window->PumpEvents(e.input());
        if (ev.pause && *ev.pause != paused) {
            paused = *ev.pause;
            if (rec) rec->Paused(paused);
            session.Pause(paused);
        }
        // A stop signal ends the game as a quit does; there is nobody to ask.
        if (StopSignal()) break;
        if (ev.quit || e.quitRequested()) {
            if (question.MayQuit(session)) break;
            e.CancelQuitRequest();
        }
        if (question.Confirmed()) break;
        const auto now = Clock::now();
        lag += std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kLongestCatchUp);
        last = now;
        follower.Follow(rec);
        // The steps real time has come to (the first at once), drawing after the last.
        int steps = static_cast<int>(lag / kStep + 1e-9);
        if (!drawnOnce) steps = std::max(steps, 1);
        const bool oneByOne = observer && observer->DrawsEveryStep();
        if (oneByOne) steps = std::min(steps, 1);
        lag = std::max(0.0, lag - steps * kStep);
        if (oneByOne) lag = std::min(lag, kStep);
        std::optional<int> done;
        for (int i = 0; i < steps; ++i) {
            if (rec) rec->BeforeFrame(e.input());
            session.Frame(kStep, i + 1 == steps);
            if (observer && !done) done = observer->AfterFrame(e);
            if (e.quitRequested() || done) break;
        }
        if (done) {
            status = *done;
            break;
        }
        if (steps > 0) {
            window->Present();
            drawnOnce = true;
            if (e.clock().frame == 1) game::StartMakingAssetsAhead(game::AssetsAhead::ScreensAndMusic);
            if (observer) done = observer->AfterPresent(e);
            if (done) {
                status = *done;
                break;
            }
        }

        // Paced to the target rate; a minimised window barely ticks.
        const int fps = paused ? 10 : std::max(1, e.clock().targetFrameRate);
        deadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        const auto after = Clock::now();
        if (deadline < after - std::chrono::milliseconds(100)) deadline = after;
        if (deadline > after) std::this_thread::sleep_until(deadline);
    }
    if (rec) rec->Finish(session);
    RememberPlacement(window->Placement());
    session.Quit();
    if (auto why = session.SaveFailure()) {
        std::cerr << "mergelings: " << NotSavedMessage(*why) << "\n";
        if (status == 0) status = kExitNotSaved;
    }
    return status;
}

}  // namespace app
