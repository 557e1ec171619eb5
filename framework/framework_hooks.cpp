/*
 * Forwards each call to its installed hook, testing it first because calling an empty
 * std::function throws.
 */
#include "framework/framework_hooks.hpp"

bool FrameworkHooks::IsInterstitialLoaded() {
    return adverts.isInterstitialLoaded && adverts.isInterstitialLoaded();
}

void FrameworkHooks::ShowInterstitial() {
    if (adverts.showInterstitial) adverts.showInterstitial();
}
