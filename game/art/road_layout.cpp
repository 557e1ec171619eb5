/*
 * Turns a count into evenly spaced points by walking a distance through the nine pieces of the
 * rounded loop and stopping where it runs out. Each point is measured afresh from the start, so
 * rounding errors do not build up along the loop.
 */
#include "game/art/road_layout.hpp"

#include <algorithm>
#include <cmath>

std::vector<engine::paint::Vec2> RoadPathPoints(int count) {
    std::vector<engine::paint::Vec2> out;
    if (count <= 0) return out;
    const float r = RoadLayout::kCornerRadius;
    const float sx = RoadLayout::kHalfLoopX - r, sy = RoadLayout::kHalfLoopY - r;  // straight half lengths
    const float quarter = 3.14159265f * r * 0.5f;
    // Walk the loop as segments: half bottom, corner, right, corner, top, corner, left, corner, half bottom.
    const float perimeter = 4 * sx + 4 * sy + 4 * quarter;
    for (int i = 0; i < count; ++i) {
        // Dividing by count, not count - 1, leaves the last point one step short of the first.
        // With count 4, i = 1 gives about 3.93: 1.35 of bottom, 1.73 of corner and 0.85 of side,
        // ending at (2.45, 0).
        float d = perimeter * float(i) / float(count);
        // Spends up to len of d; once d is zero the later pieces are skipped.
        auto take = [&d](float len) {
            const float t = std::min(d, len);
            d -= t;
            return t;
        };
        engine::paint::Vec2 p{0, -RoadLayout::kHalfLoopY};
        float t = take(sx);
        p.x = t;
        if (d > 0) {  // corners turn about their centres; angles measured anticlockwise
            auto corner = [&](float cx, float cy, float startAngle) {
                const float a = startAngle + take(quarter) / r;
                p = {cx + r * std::cos(a), cy + r * std::sin(a)};
            };
            corner(sx, -sy, -1.5707963f);
            if (d > 0) p = {RoadLayout::kHalfLoopX, -sy + take(2 * sy)};
            if (d > 0) corner(sx, sy, 0.0f);
            if (d > 0) p = {sx - take(2 * sx), RoadLayout::kHalfLoopY};
            if (d > 0) corner(-sx, sy, 1.5707963f);
            if (d > 0) p = {-RoadLayout::kHalfLoopX, sy - take(2 * sy)};
            if (d > 0) corner(-sx, -sy, 3.14159265f);
            if (d > 0) p = {-sx + take(sx), -RoadLayout::kHalfLoopY};
        }
        out.push_back(p);
    }
    return out;
}
