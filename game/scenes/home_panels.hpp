#pragma once
#include <vector>

#include "engine/runtime/scene.hpp"
#include "game/panels/panel.hpp"

namespace game {

class HomeController;

// A panel of the home scene: what it is, the controller's field that reaches it, the
// controller's operation its exit button (and the back key) runs, and what fills its content
// area (none: the empty state stays).
struct HomePanel {
    PanelPlan plan;
    Panel* HomeController::*field = nullptr;
    void (HomeController::*exit)() = nullptr;
    void (*fill)(engine::Scene& scene, Panel& panel) = nullptr;
};

// Every panel of the home scene, in the order they are built. A new panel is one more entry here
// (and its feature fills the panel's content area).
const std::vector<HomePanel>& HomePanels();

// Builds every panel, hidden, and hands them to the controller.
void BuildHomePanels(engine::Scene& scene, HomeController* home);

}  // namespace game
