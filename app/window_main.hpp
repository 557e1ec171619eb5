#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
}
namespace platform {
class SdlWindow;
}

namespace app {

class GameSession;

// Watches a window game frame by frame, for a program that drives the player's own loop from
// outside the game (the window tour of the tests, the start-up benchmark's timer). Each call may
// end the game with an exit status; the game then quits and saves as after a player's quit.
class WindowObserver {
  public:
    virtual ~WindowObserver() = default;
    // The window is open and the game started, before its first frame.
    virtual void Started(platform::SdlWindow&, GameSession&) {}
    // After each step of the game (the last of a batch drawn), before the frame is shown.
    virtual std::optional<int> AfterFrame(engine::Engine&) { return std::nullopt; }
    // After a frame has been shown.
    virtual std::optional<int> AfterPresent(engine::Engine&) { return std::nullopt; }
    // An observer that looks at the picture of every step has them one at a time, each drawn, at
    // whatever pace the machine keeps up (a loaded machine otherwise runs several behind a picture).
    virtual bool DrawsEveryStep() const { return false; }
};

// The title of the message window of a window game that cannot start.
inline constexpr const char* kRefusalTitle = "Mergelings cannot start";

struct WindowOptions {
    std::string saveDir;
    std::uint32_t seed = 0;
    bool dev = false;  // --dev: the developers' aids (the space key's free box) in a release build
    // --renderer NAME: SDL's renderer to draw with ("opengl", "software", ...); empty or "auto": the
    // one that serves the machine.
    std::string renderer;
    // --record FILE: the session is written to FILE as a scenario that replays it headless.
    std::string record;
    // --fresh (with --record and --save-dir): the save folder is started afresh first.
    bool fresh = false;
    // None for a player; not owned.
    WindowObserver* observer = nullptr;
};

// Plays the game in a window until the player closes it (or the observer ends it). Returns the
// exit status.
int RunWindow(const WindowOptions& options);

}  // namespace app
