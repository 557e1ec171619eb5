#pragma once
#include <cstdint>

#include "engine/scene.hpp"

namespace game {

// Names of the home screen's buttons ("Button." + name) and panels ("Panel." + name).
inline constexpr const char* kButtonPrefix = "Button.";
inline constexpr const char* kPanelPrefix = "Panel.";

// Assembles the home scene: the controller with its templates, the board, the battle slots, the
// delete bin, the level bar, the guide, the screen's buttons and the panels (hidden).
void BuildHomeScene(engine::Scene& scene);

// What one run of the game starts from: the random choices under `seed` (0: a new one).
void PrepareBoardRun(std::uint32_t seed);

}  // namespace game
