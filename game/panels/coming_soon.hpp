#pragma once

namespace game {

constexpr const char* kComingSoon = "Coming soon";
constexpr float kComingSoonSeconds = 2.0f;

// Tells the player that a button's feature is still on its way: the toast "Coming soon" for two
// seconds. Every button of the home screen says this until its feature replaces the handler.
void ShowComingSoon();

}  // namespace game
