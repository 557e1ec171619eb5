#pragma once
#include <string>
#include <vector>

#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

// A tab of a panel: the name scripts know its button by ("Button." + the panel's name + "-tab-" +
// this name) and the word on it.
struct PanelTab {
    std::string name;
    std::string label;
};

// A strip of tabs over a stack of pages: one page shows at a time, the one of the selected tab,
// whose button stands out. Panels with more than one page use it (the career, the shop).
class TabBehaviour : public engine::Component {
  public:
    static constexpr float kStripHeight = 56;
    static constexpr float kGap = 10;  // between the strip and the pages

    struct Tab {
        engine::UIButton* button = nullptr;
        engine::UIText* label = nullptr;
        engine::UIRect* page = nullptr;  // what the tab shows; its feature fills it
    };
    std::vector<Tab> tabs;
    int selected = -1;
    engine::Signal<int> onTabSelected;  // the index, after the page has changed

    static std::string ButtonName(const std::string& panelName, const PanelTab& tab);  // without "Button."

    // Builds the strip at the top of `area` and one page per tab beneath it, filling the rest of
    // the area; the first tab is selected.
    static TabBehaviour* Build(engine::Scene& scene, engine::UIRect& area, const std::string& panelName,
                               const std::vector<PanelTab>& tabs);

    // Shows the page of tab `index` and marks its button; an index out of range changes nothing.
    void SelectTab(int index);
    engine::UIRect* Page(int index) const;

  private:
    void OnTabClick(int index);
};

}  // namespace game
