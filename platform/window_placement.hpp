#pragma once
#include <optional>
#include <vector>

namespace platform {

// A rectangle of the desktop in screen points.
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Where and how large the game's window stands, as the player left it: its size and place while
// not full screen, and whether it was full screen.
struct WindowPlacement {
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
    static constexpr int kSmallestWidth = 320, kSmallestHeight = 180;

    int width = kDefaultWidth, height = kDefaultHeight;
    // x, y only: the outer corner, the desktop's frame included; none: centred (or the desktop
    // does not say)
    std::optional<ScreenRect> position;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

// The remembered placement made to fit the displays there are now (their usable areas): a size
// that no longer fits on any display, or that is too small to play in, falls back to the default
// size; a place whose window would not stand on any display falls back to centred. Full screen
// is kept as it was.
WindowPlacement FitToDisplays(const WindowPlacement& remembered, const std::vector<ScreenRect>& displays);

}  // namespace platform
