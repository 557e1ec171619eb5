#pragma once
#include <functional>

// What the framework needs from the layers above it, installed by them at start-up (through the
// services scope). The framework never includes those layers; until a hook is installed it does
// nothing.
struct FrameworkHooks {
    // The advert service's interstitial, for the framework's paced one (CUtils::ShowInterstitialAd),
    // which keeps the pacing itself.
    struct Adverts {
        std::function<bool()> isInterstitialLoaded;  // ready, and the service's own gap has passed
        std::function<void()> showInterstitial;
    };
    static inline Adverts adverts;

    // False without an advert service.
    static bool IsInterstitialLoaded();
    static void ShowInterstitial();
};
