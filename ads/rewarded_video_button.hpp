#pragma once
#include <functional>

#include "engine/runtime/object.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/ui.hpp"

// The self-contained free-ruby button: it asks for a rewarded video with its own callbacks, so
// only the videos it asked for reward it. Put it on the object of the button it serves.
class RewardedVideoButton : public engine::Component {
  public:
    static constexpr const char* ACTION_NAME = "rewarded_video";

    // What a click takes, in the two steps of a player action: the check, which shows a refusal's
    // toast and says whether it refused, and the run, which asks for the video and grants its
    // reward, then calls `rewarded`. The game installs its own action here (the ruby shop's
    // TakeFreeRubies), since the ads layer may not see the game; unset, the button takes the
    // offer's own steps (rewarded_video_offer).
    struct Offer {
        std::function<bool()> refused;
        std::function<void(std::function<void()> rewarded)> run;
    };

    engine::UIButton* button = nullptr;  // taken from the object when not set
    Offer offer;
    // After the reward has been granted (the offer sleeps from then on).
    engine::Signal<> onRewarded;

    // Refuses with a toast while the offer sleeps or no video is loaded; the click sounds either way.
    void OnClick();
    bool IsAvailableToShow() const;

    void Awake() override;

  private:
    static Offer OwnOffer();
};
