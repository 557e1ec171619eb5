#pragma once
#include "engine/paint/image.hpp"
#include "engine/paint/paint.hpp"
#include "game/art/art_kit.hpp"

// Interface pieces: buttons, panels and their title ribbon, bars, the bin, the guide's hand, tabs and toasts.
namespace art {

enum class ButtonLook { Normal, Pressed, Disabled };

// A chunky rounded button of the given face colour (its lower lip gives it depth).
Image PaintButton(const Color& face, ButtonLook look, int width = 192, int height = 80);
Image PaintRoundButton(const Color& face);
Image PaintPanel();
Image PaintRibbon();  // the banner that carries a panel's title
Image PaintBarBackground();
// A bar's filling, shaded from `light` at its top through `face` to `dark`, with a `rim` around it.
struct BarColours {
    Color light, face, dark, rim;
};
Image PaintBarFill(const BarColours& colours);
// The thumb of a list's scroll bar: a slim upright capsule, drawn stretched to its length.
Image PaintScrollThumb();
Image PaintBin();
// The guide's glove pointing up and to the left, or (`down`) down and to the left, for a target
// near the screen's lower edge.
Image PaintHand(bool down = false);
Image PaintCoinBurst();
Image PaintTab(bool selected);
Image PaintToast();
Image PaintCounter();  // the pill behind a balance in the top bar

}  // namespace art
