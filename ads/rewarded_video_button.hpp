#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/ui.hpp"

// The self-contained free-ruby button: it asks for a rewarded video with its own callbacks and
// grants the rubies itself, so only the videos it asked for reward it. Put it on the object of
// the button it serves.
class RewardedVideoButton : public engine::Component {
  public:
    static constexpr const char* ACTION_NAME = "rewarded_video";

    engine::UIButton* button = nullptr;  // taken from the object when not set
    // After the reward has been granted (the offer sleeps from then on).
    engine::Signal<> onRewarded;

    // Refuses with a toast while the offer sleeps or no video is loaded; the click sounds either way.
    void OnClick();
    bool IsAvailableToShow() const;

    void Awake() override;

  private:
    bool IsActionAvailable() const;
    bool IsAdAvailable() const;
};
