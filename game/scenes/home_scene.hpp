#pragma once
#include "engine/runtime/scene.hpp"

namespace game {

// Names of the home screen's buttons ("Button." + name) and panels ("Panel." + name). The
// scenario command `click NAME` finds a button by this name: a panel's new contents keep the names
// of its close and claim buttons ("Button.shop-close", "Button.level-bonus-claim", ...).
inline constexpr const char* kButtonPrefix = "Button.";
inline constexpr const char* kPanelPrefix = "Panel.";

// Assembles the home scene over the home screen's layout: the controller with its templates, the
// board, the battle slots, the delete bin, the level bar, the guide, the buttons' handlers, the
// balance labels and the panels (hidden).
void BuildHomeScene(engine::Scene& scene);

}  // namespace game
