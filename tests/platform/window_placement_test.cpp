/*
 * Checks how a remembered window size and place are adapted to the displays present now. Each case
 * hands FitToDisplays a remembered placement and a list of displays and compares the whole result,
 * full-screen flag included. Size and place are judged separately: a bad size brings back the
 * default size, centred, while a bad place alone keeps the size and drops only the position.
 */
#include "platform/window_placement.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using platform::FitToDisplays;
using platform::ScreenRect;
using platform::WindowPlacement;

namespace {

struct Fitting {
    const char* name;
    WindowPlacement remembered;
    std::vector<ScreenRect> displays;
    WindowPlacement expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type. Without
// it a failure would print the case as raw bytes.
void PrintTo(const Fitting& c, std::ostream* os) {
    *os << c.name;
}

// A missing position stands for a centred window, which is how the fallback cases state their
// expected result.
WindowPlacement At(int w, int h, std::optional<ScreenRect> pos = std::nullopt, bool full = false) {
    WindowPlacement p;
    p.width = w;
    p.height = h;
    p.position = pos;
    p.fullscreen = full;
    return p;
}

const ScreenRect kLaptop{0, 0, 1366, 740};
const ScreenRect kBeside{1366, 0, 1920, 1050};  // a second display to the right

class WindowPlacementFit : public ::testing::TestWithParam<Fitting> {};

TEST_P(WindowPlacementFit, KeepsWhatStillFitsAndFallsBackOtherwise) {
    EXPECT_EQ(FitToDisplays(GetParam().remembered, GetParam().displays), GetParam().expected);
}

// Some cases sit close to a limit: 741 is one pixel higher than the laptop's 740, and at x = -880
// only 20 of 900 pixels remain in view, against 500 at x = -400. The window on the second display
// ends at 3300, 14 pixels past its edge, and is still kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacementFit,
    ::testing::Values(
        Fitting{
            "KeptWhereItFits", At(900, 600, ScreenRect{40, 30}), {kLaptop}, At(900, 600, ScreenRect{40, 30})},
        Fitting{"FullScreenKept",
                At(900, 600, ScreenRect{40, 30}, true),
                {kLaptop},
                At(900, 600, ScreenRect{40, 30}, true)},
        // The big display it was sized on is gone: the default size, centred.
        Fitting{"TooWideNow", At(1900, 1000, ScreenRect{1400, 20}), {kLaptop}, At(1280, 720)},
        Fitting{"TooTallNow", At(1200, 741, ScreenRect{0, 0}), {kLaptop}, At(1280, 720)},
        Fitting{"FitsTheOtherDisplay",
                At(1900, 1000, ScreenRect{1400, 20}),
                {kLaptop, kBeside},
                At(1900, 1000, ScreenRect{1400, 20})},
        // A place off every display (the display it stood on was unplugged) is centred instead.
        Fitting{"OffEveryDisplay", At(900, 600, ScreenRect{2000, 100}), {kLaptop}, At(900, 600)},
        Fitting{"TitleBarAboveTheTop", At(900, 600, ScreenRect{40, -20}), {kLaptop}, At(900, 600)},
        Fitting{"AlmostAllOffTheLeft", At(900, 600, ScreenRect{-880, 30}), {kLaptop}, At(900, 600)},
        Fitting{"PartlyOffButGrabbable",
                At(900, 600, ScreenRect{-400, 30}),
                {kLaptop},
                At(900, 600, ScreenRect{-400, 30})},
        // Damaged or odd numbers never make a window too small to play in.
        Fitting{"TooSmall", At(100, 50, ScreenRect{40, 30}), {kLaptop}, At(1280, 720)},
        Fitting{"Negative", At(-5, 600), {kLaptop}, At(1280, 720)},
        Fitting{"NoDisplayKnown", At(900, 600, ScreenRect{40, 30}), {}, At(900, 600)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
