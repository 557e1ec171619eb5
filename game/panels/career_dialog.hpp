#pragma once
#include <vector>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "game/panels/panel.hpp"

namespace game {

class StatsInfo;
class TabBehaviour;

// The career panel's contents: the stats page (StatsInfo) and the monster book, a page with the
// first monster of every tier, those not reached yet as dark shapes to look forward to.
class CareerDialog : public engine::Component {
  public:
    static constexpr int kStatsTab = 0;
    static constexpr int kMonstersTab = 1;

    StatsInfo* statsInfo = nullptr;
    TabBehaviour* tab = nullptr;
    // The book, one picture and tier number per tier, lowest first.
    std::vector<engine::UIImage*> tierPictures;

    // The career panel's tabs, as its plan lists them.
    static std::vector<PanelTab> Tabs();
    // Fills the panel's pages and puts the component on the panel.
    static void Build(engine::Scene& scene, Panel& panel);

    // Opens on the stats, freshly read.
    void ShowDialog();
    void UpdateMonsterBook();

  private:
    void BuildMonsterBook(engine::Scene& scene, engine::UIRect& page);
};

}  // namespace game
