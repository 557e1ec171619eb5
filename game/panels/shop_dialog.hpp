#pragma once
#include <string>
#include <vector>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "game/panels/panel.hpp"

namespace engine {
class ScrollView;
class UIButton;
}  // namespace engine

namespace game {

class AirlineItem;
class PlaneItem;
class TabBehaviour;

// The shop's contents: on its first tab a row per monster tier, on its second the airline
// upgrades. The rows are made the first time the shop is refreshed and only refreshed after that.
// Both lists scroll when they are taller than the page.
class ShopDialog : public engine::Component {
  public:
    static constexpr int kMonstersTab = 0;
    static constexpr int kAirlineTab = 1;

    float disBtwItem = 108;  // from one row's centre to the next: four rows to a page
    TabBehaviour* tab = nullptr;
    Panel* panel = nullptr;
    bool isInited = false;
    std::vector<PlaneItem*> planeItems;      // index i: tier i + 1
    std::vector<AirlineItem*> airlineItems;  // index i: the upgrade to airline level i + 2
    engine::ScrollView* planeList = nullptr;
    engine::ScrollView* airlineList = nullptr;

    // Tabs "shop-tab-0" (monsters) and "shop-tab-1" (airline).
    static std::vector<PanelTab> Tabs();
    // Puts the two lists on the panel's pages and this component on the panel.
    static void Build(engine::Scene& scene, Panel& panel);

    void Init();
    void UpdatePlaneItems();
    void UpdateAirlineItems();
    void ShowDialog();
    // Shown and not closing: the only time the rows sell.
    bool IsOpen() const;

    // The buy button a script names ("shop-buy-T", "airline-buy-I"), scrolled into view; nullptr
    // for a name that is no row's.
    engine::UIButton* RevealBuyButton(const std::string& name);
    // The number of airline upgrades offered: one per airline colour, within what the table and
    // the multipliers have.
    static int AirlineRowCount();
};

}  // namespace game
