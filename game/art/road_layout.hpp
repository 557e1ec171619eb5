#pragma once
#include <vector>

#include "engine/paint/paint_shape.hpp"

// The road picture "World/road" and the loop that its lane follows, so that the scene's "Road" path
// can be laid exactly on the painted lane. World units: one unit is 128 pixels of the picture.
struct RoadLayout {
    static constexpr float kPixelsPerUnit = 128.0f;
    static constexpr int kPictureWidth = 768;   // 6 units
    static constexpr int kPictureHeight = 640;  // 5 units
    // The lane's centre line: a rounded rectangle around the picture centre.
    static constexpr float kHalfLoopX = 2.45f;
    static constexpr float kHalfLoopY = 1.95f;
    static constexpr float kCornerRadius = 1.1f;
    static constexpr float kLaneWidth = 0.72f;
};

// count points evenly spaced along the lane's centre line, in world units with the picture centre as
// origin and y up. The first point is the middle of the bottom straight, where the painted start
// line is (the goal's place); the points then run rightwards along the bottom, anticlockwise.
std::vector<engine::paint::Vec2> RoadPathPoints(int count);
