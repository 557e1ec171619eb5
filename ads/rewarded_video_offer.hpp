#pragma once

// The free-ruby offer that the rewarded video components share: it sleeps for the configured
// period after each reward, as told by the stored reward time (the action "rewarded_video"), so
// the sleep holds across restarts.
namespace rewarded_video_offer {

constexpr const char* kActionName = "rewarded_video";
constexpr const char* kNotAvailableToast = "Ad is not available at the moment";
constexpr const char* kNotFinishedToast = "Video wasn't finished.";

// The offer is awake: never rewarded yet, or the period has passed since the last reward.
bool IsActionAvailable();
// The advert service has a rewarded video loaded.
bool IsAdAvailable();
// Both: a click may ask for the video.
bool IsAvailable();
// Whole seconds of sleep left (the period, less the seconds since the reward, truncated), within
// 0 and the period whatever the save holds: 0 once it has passed.
int SecondsLeft();
// The reward: the toast "You got N free rubies" ("ruby" for one), N rubies credited, and the
// sleep starts now. N is what the tables give (adrewardgem).
void GrantReward();
// A video not watched to its end: the toast, and nothing else changes.
void ShowNotFinished();

}  // namespace rewarded_video_offer
