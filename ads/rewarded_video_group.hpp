#pragma once
#include <cstdint>

#include "engine/runtime/object.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/ui.hpp"

class TimerText;

// The visible half of the event-driven free-ruby offer: the watch button shows only while the
// offer is available, and after any rewarded video watched to its end (heard from the event
// center, whoever asked for it) the button hides and a countdown runs until the offer returns.
// It grants nothing itself; RewardedVideoCallBack does.
class RewardedVideoGroup : public engine::Component {
  public:
    static constexpr const char* ACTION_NAME = "rewarded_video";
    static constexpr float kSubscribeDelay = 0.1f;
    static constexpr float kCheckEvery = 1;  // seconds between the checks of the button

    engine::GameObject* buttonGroup = nullptr;  // the watch button(s)
    engine::GameObject* textGroup = nullptr;    // the countdown display; may be none
    TimerText* timerText = nullptr;             // the countdown; may be none
    engine::UIButton* watchButton = nullptr;    // its click asks for a video; may be none
    std::int32_t subscribeId = 0;               // taken when created

    // Asks for a video with no callbacks: the event center tells the outcome. No check here; the
    // button only shows while the offer is available.
    void OnClick();
    bool IsAvailableToShow() const;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void AddEvents();
    engine::Routine CheckEverySecond();
    void IUpdate();
    void ShowTimerText(int time);
    void OnWatchAdsSuccessfully();
    void OnWatchAdsFailed();
    void OnCountDownComplete();
    bool IsActionAvailable() const;
    bool IsAdAvailable() const;
};
