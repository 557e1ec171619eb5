#pragma once
#include <string>

#include "tests/support/run_game.hpp"

namespace testing_support {

// Xvfb's GL stack (Mesa's JIT) and the session bus keep a few allocations until the process ends,
// which the leak checker would report as ours; everything else of the sanitizers stays on.
inline constexpr const char* kWindowEnvironment =
    "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";

// scripts/with-display: runs a command on a virtual display of its own, picked free by the X
// server and stopped when the command ends (see the script).
std::string WithDisplay();

// Empty when a virtual display can be had, else what is missing.
std::string VirtualDisplayMissing();

// Runs `command` (a program and its arguments, shell-quoted) with kWindowEnvironment on a display of its own
// of `screen` ("1280x720") and collects what it says; status 125: the display did not start. The command is
// told to stop (SIGTERM) when the test process ends first, killed or crashed, so that neither it nor its
// display outlives the test.
GameRun RunOnDisplay(const std::string& command, const std::string& screen = "1280x720");

}  // namespace testing_support
