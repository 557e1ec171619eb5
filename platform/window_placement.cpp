#include "platform/window_placement.hpp"

#include <algorithm>

namespace platform {

namespace {

// Enough of the window's title bar stands on the display to grab it and move the window back.
constexpr int kGrabbable = 64;

}  // namespace

WindowPlacement FitToDisplays(const WindowPlacement& remembered, const std::vector<ScreenRect>& displays) {
    WindowPlacement fit = remembered;
    const bool sizeFits =
        remembered.width >= WindowPlacement::kSmallestWidth &&
        remembered.height >= WindowPlacement::kSmallestHeight &&
        (displays.empty() || std::any_of(displays.begin(), displays.end(), [&](const ScreenRect& d) {
             return remembered.width <= d.w && remembered.height <= d.h;
         }));
    if (!sizeFits) {
        fit.width = WindowPlacement::kDefaultWidth;
        fit.height = WindowPlacement::kDefaultHeight;
        fit.position.reset();  // the old place belonged to the old size
    }
    if (fit.position) {
        const ScreenRect& p = *fit.position;
        const bool onADisplay = std::any_of(displays.begin(), displays.end(), [&](const ScreenRect& d) {
            // Its top edge on the display, and a grabbable stretch of it across.
            return p.y >= d.y && p.y < d.y + d.h - kGrabbable && p.x + fit.width > d.x + kGrabbable &&
                   p.x < d.x + d.w - kGrabbable;
        });
        if (!onADisplay) fit.position.reset();
    }
    return fit;
}

}  // namespace platform
