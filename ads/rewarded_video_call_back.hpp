#pragma once
#include <cstdint>

#include "engine/runtime/object.hpp"

// The event-driven reward: it hears the event center instead of passing callbacks, so every
// rewarded video watched to its end grants the free rubies, whoever asked for it, and every one
// closed early shows the failure toast. It listens from 0.1 s after it first starts until it is
// destroyed, also while its object is hidden. For layouts that want exactly that; the ruby shop
// rewards only its own videos (RewardedVideoButton).
class RewardedVideoCallBack : public engine::Component {
  public:
    static constexpr const char* ACTION_NAME = "rewarded_video";
    static constexpr float kSubscribeDelay = 0.1f;

    std::int32_t subscribeId = 0;  // taken when created

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Subscribe();
};
