#pragma once
#include <cstdint>
#include <string>

namespace app {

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
    // Hidden, for the window tests: press play, wait for the home screen, save it here as BMP, show
    // every panel and dialog and save each beside it (WindowTour), quit.
    std::string testShot;
    // Hidden, for the start-up benchmark: print "first-frame-ns N" (the steady clock at the first
    // presented frame) and quit.
    bool reportFirstFrame = false;
};

// Plays the game in a window until the player closes it. Returns the exit status.
int RunWindow(const WindowOptions& options);

}  // namespace app
