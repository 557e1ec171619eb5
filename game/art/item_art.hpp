#pragma once
#include <string_view>
#include <vector>

#include "engine/paint/image.hpp"
#include "engine/paint/paint.hpp"
#include "game/art/art_kit.hpp"

// Pictures of things: gift boxes, currency, tier badges and the small icons of the interface.
namespace art {

Image PaintGiftBox(int variant);  // 0: red with gold ribbon, 1: blue with pink ribbon and dots
Image PaintCoin(int size);
Image PaintRuby(int size);
Image PaintBadge(const Color& color);  // the tier badge behind a tier number
// An interface icon by name (see IconNames); empty image for an unknown name.
Image PaintIcon(std::string_view name);
const std::vector<std::string_view>& IconNames();

}  // namespace art
