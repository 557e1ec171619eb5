#pragma once
#include <array>
#include <string>

#include "engine/paint/image.hpp"

namespace art {

// The sizes a desktop's icon theme asks for (hicolor/<n>x<n>/apps).
inline constexpr std::array<int, 8> kAppIconSizes = {16, 24, 32, 48, 64, 128, 256, 512};

// The game's own icon: a friendly monster on a rounded meadow tile, painted for `size` pixels a side
// (not scaled from another size, so the small ones stay crisp).
engine::Image PaintAppIcon(int size);

// Writes DIR/<n>x<n>/apps/mergelings.png for every size; returns how many were written. On a
// failure `error` says which file and why.
int ExportAppIcons(const std::string& dir, std::string* error = nullptr);

}  // namespace art
