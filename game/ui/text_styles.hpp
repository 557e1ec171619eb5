#pragma once
#include "engine/runtime/math.hpp"
#include "engine/runtime/ui.hpp"

// The looks of the game's labels, one value each (UIText::SetStyle): a label's size, ink, outline
// and alignment are chosen here by name, not set field by field where it is built.
namespace game::text_styles {

using engine::Color;
using engine::TextAlign;
using engine::TextStyle;

inline constexpr Color kInk = Color::Rgba8(52, 46, 78);         // dark text on a light card
inline constexpr Color kOutlineInk = Color::Rgba8(45, 40, 80);  // the ring around bright letters
inline constexpr Color kGold = Color::Rgba8(255, 200, 40);      // amounts won, the boost's time

// White bold letters ringed in the dark ink: what stands on a coloured button, a badge, the board
// and the top bar. They shrink to fit: an amount or a tier may grow long.
constexpr TextStyle Bright(float fontSize, float outline = 2) {
    return {fontSize, Color::White(), true, outline, kOutlineInk, TextAlign::Center, true, 0};
}
// Gold bold letters ringed in the dark ink: an amount that is the player's to take.
constexpr TextStyle Gold(float fontSize, float outline) {
    return {fontSize, kGold, true, outline, kOutlineInk, TextAlign::Center, true, 0};
}
// Dark letters on a card, without outline; a value in a row is bold and left-aligned.
constexpr TextStyle Plain(float fontSize, bool bold = false, TextAlign align = TextAlign::Center) {
    return {fontSize, kInk, bold, 0, kOutlineInk, align, true, 0};
}

// The home screen.
inline constexpr TextStyle kCounter = Bright(28);       // a balance in the top bar
inline constexpr TextStyle kLevelBadge = Bright(28);    // the tier or level on a badge
inline constexpr TextStyle kRoundCaption = Bright(16);  // the name under a round button
inline constexpr TextStyle kWideButtonLabel = Bright(30, 2.5f);
inline constexpr TextStyle kBuyPrice = Bright(24);   // the price under the buy button's word
inline constexpr TextStyle kTierLabel = Bright(19);  // over a monster on the board

// The title screen.
inline constexpr Color kTitleRing = Color::Rgba8(72, 38, 110);
inline constexpr TextStyle kTitle{104, Color::Rgba8(255, 214, 77), true, 7, kTitleRing};
inline constexpr TextStyle kTagline{28, Color::White(), true, 3, Color::Rgba8(72, 38, 110, 200)};
inline constexpr TextStyle kPlayLabel{52, Color::White(), true, 3, Color::Rgba8(30, 90, 20)};

// The panels.
inline constexpr TextStyle kButtonLabel = Bright(30);       // a button's word or price
inline constexpr TextStyle kChoiceLabel = Bright(32);       // a choice of the boost panel
inline constexpr TextStyle kSmallPrice = Bright(22);        // the price corner of a button
inline constexpr TextStyle kButtonTime = Bright(30, 2.5f);  // the boost's time left on its button
inline constexpr TextStyle kQuestionMark = Bright(64, 3);   // a monster not met yet
inline constexpr TextStyle kRewardValue{56, Color::White(), true, 3, kOutlineInk, TextAlign::Left, true};
inline constexpr TextStyle kHeading = Gold(34, 2.5f);  // the level reached
inline constexpr TextStyle kBigAmount = Gold(64, 3);   // the offline earnings
inline constexpr TextStyle kTimer = Gold(60, 3);       // the boost's time left
inline constexpr TextStyle kRowValue = Plain(30, true, TextAlign::Left);
inline constexpr TextStyle kRowLabel{
    19, Color::Rgba8(52, 46, 78, 170), false, 0, kOutlineInk, TextAlign::Left, true};
inline constexpr TextStyle kIconNumber = Plain(40, true, TextAlign::Left);  // a number beside its icon
inline constexpr TextStyle kCost{40, kGold, true, 2, kOutlineInk, TextAlign::Left, true};
inline constexpr TextStyle kTabIdle = Bright(26);
inline constexpr TextStyle kTabSelected = Plain(26, true);
inline constexpr TextStyle kDescription = Plain(28, false, TextAlign::Left);
inline constexpr TextStyle kTileAmount = Plain(30, true);

}  // namespace game::text_styles
