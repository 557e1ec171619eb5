#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/scene.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_layout.hpp"

namespace game {

class HomeController;

// How a panel opens when it is asked for by name (its button, a test): the controller asks
// `allowed`, plays the click, shows the panel over the others, lets its feature ready the content,
// then lets a paced advert come.
struct PanelOpening {
    bool click = false;
    bool advert = false;
    bool (*allowed)() = nullptr;            // while it says no the panel stays shut (unset: always)
    void (*ready)(Panel& panel) = nullptr;  // the content as it must look each time it opens
};

// One panel of the home scene, all that the scene, the controller, the scripts and the window tour
// need of it. A panel's name is its button's too: "Button.shop" opens "Panel.shop".
struct HomePanel {
    PanelPlan plan;
    // Its button on the bottom bar; none for a panel the game opens itself (a new monster, a
    // level's bonus, the offline earnings).
    std::optional<BarButton> button = std::nullopt;
    PanelOpening opening = {};
    // What fills its content area (none: the empty state stays).
    void (*fill)(engine::Scene& scene, Panel& panel) = nullptr;
    // What its exit button (and the back key) does once the panel closes.
    void (*afterExit)(HomeController& home) = nullptr;
    // The buttons inside its content that scripts press by name ("ruby-shop-watch").
    std::vector<std::string> contentButtons = {};
};

// Every panel of the home scene, in the order they are built (and listed by the "panels" dump). A
// new panel is one more row here and a file of its own for what fills it.
const std::vector<HomePanel>& HomePanels();
const HomePanel* FindHomePanel(std::string_view name);

// Builds every panel, hidden, and hands them to the controller.
void BuildHomePanels(engine::Scene& scene, HomeController* home);

}  // namespace game
