#include "framework/framework_hooks.hpp"

void FrameworkHooks::ShowInterstitialAd() {
    if (showInterstitialAd) showInterstitialAd();
}
