#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

// The level badge and bar of the top bar. Merges hand it their experience; the level, the
// experience gathered toward the next level and the threshold live only in storage, so every gain
// is kept at once. A level-up raises the level at once and queues its bonus on the home controller.
class PlayerLevel : public engine::Component {
  public:
    // The full bar, in canvas pixels.
    static constexpr float kBarWidth = 155;
    static constexpr float kBarHeight = 35;

    engine::UIText* levelTxt = nullptr;
    engine::UIImage* levelProgress = nullptr;  // left-anchored: its width is the progress

    void Start() override;
    // At most one level per gain: a surplus past the new threshold waits for the next gain. A gain
    // of 0 only draws the bar.
    void UpdateProgress(int point);
    void LevelUp();

    // The experience a merge into tier + 1 gives: 1.5^tier, truncated.
    static int MergePoints(int tier);

    // The bar's width for this much experience of this threshold. The experience may lie past the
    // threshold (a big gain right after a level-up), but the bar never draws past its frame.
    static float BarWidth(int xp, int threshold);

  private:
    void ShowLevel(int level);
};

}  // namespace game
