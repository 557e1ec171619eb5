#pragma once
#include <functional>

#include "game/actions/player_action.hpp"

namespace game {

constexpr const char* kNoAdvertToast = "Ad is not available at the moment";

// A rewarded video asked for by a button: its reward comes in a later frame, when it is watched to
// its end. The boost's and the offline earnings' videos are these.
struct WatchAdvert {
    std::function<void()> onWatched;
    std::function<void()> onNotFinished;  // may be empty
    Verdict Check() const;
    void Run() const;
};

// Two more minutes of double speed for the boost's price in rubies.
struct BuyBoost {
    int price = 0;
    Verdict Check() const;
    void Run() const;
};

// The ruby shop's free rubies: a video, while the offer is awake, pays the table's rubies and puts
// the offer to sleep (rewarded_video_offer). The shop installs it in its RewardedVideoButton.
struct TakeFreeRubies {
    std::function<void()> onRewarded;  // after the rubies; may be empty
    Verdict Check() const;
    void Run() const;
};

}  // namespace game
