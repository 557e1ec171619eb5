#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// Xvfb's GL stack (Mesa's JIT) and the session bus keep a few allocations until the process ends,
// which the leak checker would report as ours; everything else of the sanitizers stays on.
inline constexpr const char* kWindowEnvironment =
    "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";

// The virtual display's runner, or empty when it is not installed.
inline std::string XvfbRun() {
    for (const char* p : {"/usr/bin/xvfb-run", "/usr/local/bin/xvfb-run"})
        if (std::filesystem::exists(p)) return p;
    return "";
}

}  // namespace testing_support
