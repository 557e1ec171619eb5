#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "platform/local_ad_network.hpp"
#include "platform/window_sdl.hpp"

namespace window_tour {

// Drives the window test. It presses play the way a person would (a click through the window's
// event queue), waits for the home screen to settle and keeps a picture of it in `file`; then it
// plays the first-run guide as a new player does (buy two, merge, close the new monster, send one
// to battle, call it back), keeping a picture of each hand and of the new-monster panel; then it
// fills the board with the buy button and drags the monster of place 0 with the mouse, over place
// 1, away over the grass, over the bin and over the buy button, and home again; then it opens
// every panel (and each page of one with tabs; the level bonus once for each kind of reward), fills
// the level bar part-way and past its threshold, opens the settings dialog with each of its switches
// flipped, the message dialogs and a toast; last the advert network fills, and it shows the banner,
// a rewarded video (closed with the advert's own close button) and an interstitial; at the end it
// opens the shop as it looks late in a career, drags its monster list from a buy button and shows
// its airline page ("home-panel-shop-late.bmp", "-scrolled", "-airline"). It keeps a
// picture of each beside the first ("home.bmp": "home-guide-buy.bmp", "home-board.bmp",
// "home-drag-place.bmp", "home-drag-away.bmp", "home-drag-bin.bmp", "home-drag-bar.bmp",
// "home-panel-shop.bmp", "home-level-bar.bmp", "home-settings.bmp", ..., "home-banner.bmp",
// "home-advert-video.bmp", "home-advert-interstitial.bmp"). Until then the network has no adverts,
// so that none covers the other pictures. Every picture is reported on standard output as
//     screenshot FILE WxH X Y W H
// where X Y W H is the part it is about (a hand, the board, the place or bin the held monster is
// over with a margin for its light, the old place, the button under it, a panel's card, the level
// bar, a switch, the toast) in window pixels; a panel's picture is followed by one line for each picture and
// text drawn on its card,
//     widget KIND X Y W H PARENT/NAME
// (KIND "picture" or "text", a text by the extent of its letters), and every error the game logged
// on the way as "log-error TEXT".
class WindowTour {
  public:
    WindowTour(std::string file, platform::SdlWindow& window, platform::LocalAdNetwork& adverts);

    // After each frame is drawn and before it is shown. Returns the exit status once done.
    std::optional<int> AfterFrame(engine::Engine& e);

  private:
    struct Step {
        std::string what;                          // for messages
        std::function<bool(engine::Engine&)> act;  // false: the step cannot be done
        int settle = 0;                            // frames to wait before the picture
        std::string shot;                          // the picture's name after the first's; none when empty
        std::function<std::optional<engine::Rect>(engine::Engine&)> region;
        std::function<bool(engine::Engine&)> until = nullptr;  // waited for, frame by frame, before acting
        std::string panel = {};  // a panel's picture: its card's pictures and texts are listed
    };
    void PlanTour(engine::Engine& e);
    void PlanGuide();
    void PlanPanels(engine::Engine& e);
    void PlanLevelBar();
    // The shop late in a career: its monster list at the top and dragged from a buy button, and
    // its airline page.
    void PlanLateShop();
    // A finger (the mouse) pressed on `from`, drawn over a few frames to `to` and lifted there;
    // points in world units.
    void PlanDrag(const std::string& what, std::function<std::optional<engine::Vec3>()> from,
                  std::function<std::optional<engine::Vec3>()> to);
    void PlanBoard();
    void PlanAdverts();
    void Mouse(platform::SdlWindow::Gesture::Kind kind, engine::Vec2 logical) const;
    bool Click(engine::Engine& e, const std::string& object) const;
    void Press(engine::Engine& e, engine::Vec3 world, bool down) const;
    std::optional<int> Shoot(const std::string& file, std::optional<engine::Rect> region);
    std::string ShotFile(const std::string& name) const;

    std::string file_;
    platform::SdlWindow& window_;
    platform::LocalAdNetwork& adverts_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    long frames_ = 0, homeFrames_ = 0;
    bool clicked_ = false;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int waiting_ = -1;  // frames left before the current step's picture; -1 between steps
};

}  // namespace window_tour
