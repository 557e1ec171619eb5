#pragma once
#include "engine/paint/image.hpp"
#include "engine/paint/paint.hpp"
#include "game/art/art_kit.hpp"

// Pictures of the playing field: background, road, goal gates and battle-slot lamps per road
// level, the board's parking pads and a couple of effects.
namespace art {

// The colour of each road level (1-based; levels past the table come round again).
Color LevelColor(int level);

Image PaintBackground();
Image PaintRoad();
Image PaintGoal(int level);
Image PaintSlot(int level, bool full);
Image PaintPlace();
// The light on a place that a held monster would land on: drawn over the pad at the pad's scale,
// 192 x 120 pixels with the pad's centre at its own (it shines past the pad's rim).
Image PaintPlaceGlow();
// A round soft light behind what a held monster would land in (the bin).
Image PaintGlow();
Image PaintPuff();
Image PaintSparkle();
Image PaintBossPoof();

}  // namespace art
