/*
 * Works out what a lap of the road pays and how long it takes, from its arguments, the constants
 * and the home layout, keeping no state of its own. MeasureRoad yields the length that LapSeconds
 * divides by a speed such as LapSpeed gives, while PayPerSecond folds the same boost into the
 * rate.
 */
#include "game/battle/lap_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "economy/config_rows.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/scene.hpp"
#include "game/scenes/home_layout.hpp"

namespace game {

// Levels count from 1 and the table from 0, so level 0 reads the first entry and a level past the
// end the last.
float AirlineFactorAt(int level) {
    const auto& factors = Const::AIRLINE_INCREASE_PERCENT;
    return factors[static_cast<size_t>(std::clamp(level, 1, static_cast<int>(factors.size())) - 1)];
}

BigPartNumber LapPay(const BigPartNumber& lapEarnings, float airlineFactor) {
    return lapEarnings.Mul(airlineFactor);
}

BigWholeNumber PayPerSecond(const BigWholeNumber& earningsPerSecond, float airlineFactor, bool boosted) {
    // One product, as the lap's speed and pay multiply together.
    return earningsPerSecond.Multiply(LapSpeed(1.0f, boosted) * airlineFactor);
}

float LapSpeed(float tierSpeed, bool boosted) {
    return tierSpeed * (boosted ? 2.0f : 1.0f);
}

RoadLap MeasureRoad() {
    const engine::ScenePath path = RoadPath();
    std::vector<engine::Vec3> pts = path.nodes;
    // The stretch back to the first node becomes a segment like the others.
    if (path.closed && !pts.empty()) pts.push_back(pts.front());
    const engine::Vec3 goal = GoalPosition();
    RoadLap road;
    double nearest = std::numeric_limits<double>::infinity();
    double goalAt = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
        const double len = std::hypot(dx, dy);
        // The point of this segment nearest the goal.
        double u = len > 0 ? ((goal.x - pts[i - 1].x) * dx + (goal.y - pts[i - 1].y) * dy) / (len * len) : 0;
        u = std::fmax(0.0, std::fmin(1.0, u));
        const double d = std::hypot(pts[i - 1].x + u * dx - goal.x, pts[i - 1].y + u * dy - goal.y);
        if (d < nearest) {
            nearest = d;
            goalAt = road.length + u * len;
        }
        road.length += len;
    }
    road.goalShare = road.length > 0 ? goalAt / road.length : 0;
    return road;
}

// At 60 frames a second, 10 units at speed 4 take 2.5 seconds, exactly 150 frames; the tiny
// subtraction keeps a rounding error from making that 151. The speed must be above zero.
double LapSeconds(const RoadLap& road, float speed, double frame) {
    const double exact = road.length / static_cast<double>(speed);
    return std::ceil(exact / frame - 1e-9) * frame;
}

}  // namespace game
