#pragma once

namespace engine {

// Game time: advanced only by Engine::Frame, so headless runs are exact and repeatable.
struct GameClock {
    static constexpr double kFixedStep = 0.02;

    double time = 0;       // seconds of game time at the start of the current frame
    double deltaTime = 0;  // length of the current frame
    long long frame = 0;   // frames begun so far; the first frame is 1
    double fixedTime = 0;  // game time of the last fixed step
    double fixedAccumulator = 0;
    int targetFrameRate = 60;
};

}  // namespace engine
