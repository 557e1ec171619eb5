#pragma once
#include <string>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

// The career panel's stats page: the highest tier reached, with the picture of its first monster
// and its badge; the player level; the coin balance; the earnings per second of the battle, with
// the road upgrade and the x2 boost counted. The rate follows the boost while the page shows; the
// rest is read when the panel opens.
class StatsInfo : public engine::Component {
  public:
    engine::UIImage* unlockedPlane = nullptr;
    engine::UIImage* lvBackground = nullptr;
    engine::UIText* levelText = nullptr;  // the highest tier
    engine::UIText* levelTxt = nullptr;   // "Level " and the player level
    engine::UIText* earningPerSecondTxt = nullptr;
    engine::UIText* totalEarningTxt = nullptr;
    bool hasSpeedX2 = false;  // the boost state the rate was last shown for

    // Fills `page` and puts the component on it.
    static StatsInfo* Build(engine::Scene& scene, engine::UIRect& page);

    void UpdateInfo();
    void Update() override;

  private:
    void UpdateEarning();
};

}  // namespace game
