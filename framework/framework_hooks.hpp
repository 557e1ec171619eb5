#pragma once
#include <functional>

// What the framework needs from the layers above it, installed by them at start-up. The framework
// never includes those layers; until a hook is installed it does nothing.
struct FrameworkHooks {
    // The paced interstitial advert, tried whenever a framework dialog opens. The advert service
    // installs it (it keeps its own pacing); the default shows nothing.
    static inline std::function<void()> showInterstitialAd = [] {};

    // Calls the interstitial hook if one is installed.
    static void ShowInterstitialAd();
};
