#pragma once
#include <cstdint>
#include <string>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class Panel;

// The x2 speed boost's panel. The boost is one stored end time (the action time "speed_x2"), so it
// runs on while the game is closed; each purchase, for rubies or for a finished video, adds
// BUY_TIME seconds to whatever is left, with no cap. The panel shows the time left and a bar that
// is full from eight purchases' worth on.
class SpeedX2Dialog : public engine::Component {
  public:
    static constexpr std::int32_t BUY_TIME = 120;
    static constexpr float kBarWidth = 485;
    static constexpr float kBarHeight = 39;
    static constexpr const char* kBuyButtonName = "speed-buy";      // Button.speed-buy: rubies
    static constexpr const char* kWatchButtonName = "speed-watch";  // Button.speed-watch: a video

    std::int32_t COST = 0;  // rubies a boost; read from the table whenever the panel opens
    engine::UIText* timer = nullptr;
    engine::UIImage* progress = nullptr;
    engine::UIText* priceTxt = nullptr;
    engine::UIButton* buyButton = nullptr;
    engine::UIButton* watchButton = nullptr;
    Panel* panel = nullptr;

    // Fills the panel's content and puts this component on the panel.
    static void Build(engine::Scene& scene, Panel& panel);

    void ShowDialog();
    void BuySpeedX2();
    void OnWatchAdsClicked();
    void OnWatchAdsSuccessfully();
    void x2Speed();
    void UpdateTime();

    void FixedUpdate() override { UpdateTime(); }

    // The boost's seconds left now, never below zero.
    static float TimeLeft();
    // "mm:ss" of a time left: its minutes within the hour and its seconds, hours not shown.
    static std::string TimeText(float seconds);
    // Adds one boost: BUY_TIME seconds after whatever is left now.
    static void AddBoost();

  private:
    // Whether a press may buy now: not while the panel leaves, and once a frame, so that a
    // double tap that lands in one frame is one purchase.
    bool TakePurchase();
    long long lastPurchaseFrame_ = -1;
};

}  // namespace game
