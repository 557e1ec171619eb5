#pragma once

namespace balance {

// The road as the laps see it: a lap runs its whole closed lane from the node beside the battle
// slots, and pays where the lane passes the goal.
struct RoadTiming {
    double lapLength = 0;  // world units
    double goalShare = 0;  // how far round the lap the goal lies, 0 to 1
};

// Measured on the home scene's own "Road" path and goal.
RoadTiming MeasureRoad();

}  // namespace balance
