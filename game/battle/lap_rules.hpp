#pragma once
#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"

namespace game {

// The rules of a lap of the road, in one place for the flying monsters and for the balancing
// simulator, which fast-forwards laps with them instead of flying them frame by frame.

// The earnings factor of airline level `level` (1 for the first), held to the levels there are.
float AirlineFactorAt(int level);

// The coins a lap pays as it passes the goal: the monster's lap earnings at the airline's factor.
// The boost only makes the laps quicker.
BigPartNumber LapPay(const BigPartNumber& lapEarnings, float airlineFactor);

// The same pay over a second of laps, for monsters earning `earningsPerSecond` at their tiers'
// speeds: the airline's factor on every lap, and twice the laps while boosted.
BigWholeNumber PayPerSecond(const BigWholeNumber& earningsPerSecond, float airlineFactor, bool boosted);

// The speed a lap runs at, read once as it starts: a boost that starts or ends changes the next
// lap, not this one.
float LapSpeed(float tierSpeed, bool boosted);

// The road as a lap runs it: its whole closed lane from the node beside the battle slots, paying
// where the lane passes the goal.
struct RoadLap {
    double length = 0;     // world units
    double goalShare = 0;  // how far round the lap the goal lies, 0 to 1
};

// Measured on the home scene's own "Road" path and goal.
RoadLap MeasureRoad();

// How long a lap at `speed` lasts: it ends on the first frame that reaches the road's end, where
// the next one starts, so it lasts whole frames.
double LapSeconds(const RoadLap& road, float speed, double frame = 1.0 / 60);

}  // namespace game
