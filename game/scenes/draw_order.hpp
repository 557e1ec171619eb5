#pragma once
#include "framework/dialog_controller.hpp"
#include "framework/framework_objects.hpp"

// What draws over what in the game's scenes: every sorting order of the world and every canvas
// order of the game, back to front, in this one table.
namespace game::draw {

// The world (sprite sorting orders).
constexpr int kBackground = -100;
constexpr int kRoad = -60;
constexpr int kGoal = -50;
constexpr int kSlot = -45;
constexpr int kBoss = -40;
constexpr int kPlace = -20;
constexpr int kPlaceLight = -19;  // the light on a place a held monster would land on, over its pad
constexpr int kBinLight = -16;    // the light behind the bin, likewise
constexpr int kBin = -15;
constexpr int kBox = 2;
constexpr int kMonster = 2;        // a monster standing on its place
constexpr int kMergeItem = 3;      // the two monsters of a merge, while the merging one hides
constexpr int kBadge = 5;          // a place's tier badge: over standing monsters, under a dragged one
constexpr int kDragged = 10;       // a dragged monster, over everything on the board
constexpr int kFlyer = 30;         // the flying copies on the road, and the bursts of the battle
constexpr int kCoinBurst = 45;     // coins rising where they were earned or paid
constexpr int kTitleMonster = 10;  // the monsters of the title screen, over its background

// Canvases: the screen's bars (the default, 0), the board's tier numbers, the guide's hands (over
// the board and its buttons, under any panel), the panels (the one shown last on top), the monster
// in the player's hand; the framework's dialog overlay, dialogs and toast above them; the title
// screen's fade over everything.
constexpr int kBoardLabels = 1;
constexpr int kGuideHands = 2;
constexpr int kFirstPanel = 50;
constexpr int kDragLayer = 90;  // the monster in the player's hand: over the bars and every panel
constexpr int kScreenFader = 1000;

static_assert(kBoardLabels < kGuideHands && kGuideHands < kFirstPanel &&
              kFirstPanel < FrameworkObjects::kOverlayCanvasOrder);
static_assert(kFirstPanel < kDragLayer && kDragLayer < FrameworkObjects::kOverlayCanvasOrder,
              "a held monster goes over the panels beside the board, under the framework's dialogs");
static_assert(DialogController::kFirstDialogCanvasOrder < FrameworkObjects::kToastCanvasOrder);
static_assert(FrameworkObjects::kToastCanvasOrder < kScreenFader, "the fade covers the toast too");

}  // namespace game::draw
