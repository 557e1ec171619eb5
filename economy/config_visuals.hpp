#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The visuals that travel with the configuration: resource paths and colours only; the pictures are
// drawn by the art code from these names.

struct Color32 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    bool operator==(const Color32&) const = default;
};

// The effect spawned where a beaten boss stood.
struct EffectConfig {
    std::string resource;   // e.g. "Effects/boss_disappear"
    float duration = 0.0f;  // seconds
    Color32 tint;
    int32_t particles = 0;
};

// One tint per airline upgrade the shop offers, in row order; their count is the number of upgrades.
inline std::vector<Color32> DefaultAirlineColors() {
    return {{86, 196, 255, 255},   // level 2: sky blue
            {96, 214, 120, 255},   // level 3: leaf green
            {255, 170, 64, 255},   // level 4: orange
            {214, 96, 255, 255},   // level 5: violet
            {255, 214, 40, 255}};  // level 6: gold
}

inline EffectConfig DefaultBossDisappearFx() {
    return {"Effects/boss_disappear", 0.8f, {255, 236, 150, 255}, 24};
}
