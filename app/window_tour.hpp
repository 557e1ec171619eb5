#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "platform/local_ad_network.hpp"
#include "platform/window_sdl.hpp"

namespace app {

// Drives the window test. It presses play the way a person would (a click through the window's
// event queue), waits for the home screen to settle and keeps a picture of it in `file`; then it
// fills the board with the buy button and drags the monster of place 0 with the mouse, over place
// 1, away over the grass, over the bin and over the buy button, and home again; then it opens
// every panel, the settings dialog with each of its switches flipped, the message dialogs and a
// toast; last the advert network fills, and it shows the banner, a rewarded video (closed with the
// advert's own close button) and an interstitial. It keeps a picture of each beside the first ("home.bmp": "home-board.bmp",
// "home-drag-place.bmp", "home-drag-away.bmp", "home-drag-bin.bmp", "home-drag-bar.bmp",
// "home-panel-shop.bmp", "home-settings.bmp", ..., "home-banner.bmp", "home-advert-video.bmp",
// "home-advert-interstitial.bmp"). Until then the network has no adverts, so that none covers the
// other pictures. Every picture is reported on standard output as
//     screenshot FILE WxH X Y W H
// where X Y W H is the part it is about (the board, the place or bin the held monster is over
// with a margin for its light, the old place, the button under it, a panel's card, a switch,
// the toast) in window pixels,
// and every error the game logged on the way as "log-error TEXT".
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
    };
    void PlanTour(engine::Engine& e);
    void PlanBoard();
    void PlanAdverts();
    void Mouse(platform::SdlWindow::Gesture::Kind kind, engine::Vec2 logical) const;
    bool Click(engine::Engine& e, const std::string& object) const;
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

}  // namespace app
