/*
 * Walks the road segment by segment, summing its length and projecting the goal onto each piece,
 * to find how far round the lap the goal lies.
 */
#include "tools/balance/road_timing.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/runtime/math.hpp"
#include "engine/runtime/scene.hpp"
#include "game/scenes/home_layout.hpp"

namespace balance {

RoadTiming MeasureRoad() {
    const engine::ScenePath path = game::RoadPath();
    std::vector<engine::Vec3> pts = path.nodes;
    if (path.closed && !pts.empty()) pts.push_back(pts.front());
    const engine::Vec3 goal = game::GoalPosition();
    RoadTiming road;
    double nearest = std::numeric_limits<double>::infinity();
    double goalAt = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
        const double len = std::hypot(dx, dy);
        // The point of this segment nearest the goal.
        double u = len > 0 ? ((goal.x - pts[i - 1].x) * dx + (goal.y - pts[i - 1].y) * dy) / (len * len) : 0;
        u = std::fmax(0.0, std::fmin(1.0, u));
        const double d = std::hypot(pts[i - 1].x + u * dx - goal.x, pts[i - 1].y + u * dy - goal.y);
        // On a tie the earlier segment wins, since the test is strict.
        if (d < nearest) {
            nearest = d;
            // lapLength does not yet include this segment: with 30 behind, a segment of 10 and u
            // at 0.5, goalAt is 35.
            goalAt = road.lapLength + u * len;
        }
        road.lapLength += len;
    }
    road.goalShare = road.lapLength > 0 ? goalAt / road.lapLength : 0;
    return road;
}

}  // namespace balance
