#pragma once
#include <cstdint>
#include <string>

namespace app {

struct WindowOptions {
    std::string saveDir;
    std::uint32_t seed = 0;
};

// Plays the game in a window until the player closes it. Returns the exit status.
int RunWindow(const WindowOptions& options);

}  // namespace app
