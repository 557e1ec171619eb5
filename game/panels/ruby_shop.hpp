#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

class RewardedVideoButton;
class TimerText;

namespace game {

class Panel;

// The ruby shop's free offer: rubies for watching a rewarded video. The watch button is the
// self-contained RewardedVideoButton, so only the videos asked for here pay rubies (a video
// watched for a speed boost or a shop monster does not). While the offer sleeps after a reward
// the button gives way to a countdown, read from the stored reward time whenever the panel opens,
// after each reward and when the app comes back, so it always tells the time truly left.
class RubyShop : public engine::Component {
  public:
    static constexpr const char* kWatchButtonName = "ruby-shop-watch";  // Button.ruby-shop-watch

    engine::UIText* rewardValueText = nullptr;  // the rubies the offer promises
    bool isInit = false;
    RewardedVideoButton* watchButton = nullptr;
    engine::GameObject* offerGroup = nullptr;      // the button, while the offer is awake
    engine::GameObject* countdownGroup = nullptr;  // the countdown, while it sleeps
    TimerText* countdown = nullptr;

    // Fills the panel's content with the offer and puts this component on the panel.
    static RubyShop* Build(engine::Scene& scene, Panel& panel);

    void Start() override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

    // The button or the countdown, as the stored reward time says now.
    void ShowOffer();
};

}  // namespace game
