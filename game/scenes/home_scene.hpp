#pragma once
#include "engine/runtime/scene.hpp"
#include "game/panels/panel.hpp"  // the names of buttons and panels: kButtonPrefix, kPanelPrefix

namespace game {

// Assembles the home scene over the home screen's layout: the controller with its templates, the
// board, the battle slots, the delete bin, the level bar, the guide, the buttons' handlers, the
// balance labels and the panels (hidden).
void BuildHomeScene(engine::Scene& scene);

}  // namespace game
