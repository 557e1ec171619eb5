/*
 * Walks a running window game through a fixed list of screens, saving a screenshot at many of them
 * and printing where in the picture the interesting part lies. AfterFrame drives it: it presses
 * play, waits for the home scene to settle, then lets PlanTour queue the steps and works through
 * them one at a time. A step acts once, lets a number of frames pass and may then take a shot.
 * Acts that feed the window a click or a key cannot tell whether it worked, so a later step
 * usually checks the outcome. The steps' lambdas run long after the planning methods have
 * returned, so they hold names and shared state, not pointers to planning locals. A failed act, a
 * failed shot or the time limit ends the game with status 1, the end of the list with 0.
 */
#include "app/window_tour.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "ads/game_ads.hpp"
#include "ads/service.hpp"
#include "engine/runtime/ad_network.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/toast.hpp"
#include "game/board/drag_lift.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "platform/house_advert_view.hpp"

namespace app {
namespace {

constexpr int kHomeSettleFrames = 60;  // a second of the home screen drawn
// Settle times count calls of AfterFrame after the act. With 30, an act in frame 100 has its shot
// in frame 130 and the next step starts in frame 131 at the earliest; with 0 the step ends in the
// frame that acted.
constexpr int kOpenFrames = 30;        // an opening panel or dialog has popped in by then
constexpr int kCloseFrames = 20;
constexpr int kSwitchFrames = 8;
constexpr int kBuyFrames = 8;   // a bought monster has popped up by then
constexpr int kMoveFrames = 8;  // a held monster is carried over this many frames to each stop
constexpr int kHoldFrames = 12;
constexpr float kLightMargin = 24;  // around a place or the bin: its light shines past its edge
// Measured in real time, unlike the frame counts above. The message in AfterFrame says five
// minutes in words, so the two must change together.
constexpr auto kTimeLimit = std::chrono::seconds(300);  // a busy machine, a sanitizer build

std::optional<engine::Rect> RectOf(engine::Engine& e, const std::string& object) {
    engine::GameObject* o = e.scene() ? e.scene()->Find(object) : nullptr;
    auto* rect = o ? o->GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->CanvasRect();
}

// The card of the framework dialog on top.
std::optional<engine::Rect> CurrentDialogCard(engine::Engine&) {
    // The card is the dialog's child named "Panel". Without a dialog or that child there is no
    // region, and Shoot then reports the whole picture.
    Dialog* d = DialogController::instance ? DialogController::instance->current.get() : nullptr;
    engine::GameObject* card = d ? d->gameObject()->FindChild("Panel") : nullptr;
    auto* rect = card ? card->GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->CanvasRect();
}

// Used as the act of the "see ... closed" steps: it is asked once, after the closing step has
// settled, and a dialog still up ends the tour. No controller counts as no dialog.
bool NoDialogShowing(engine::Engine&) {
    return !DialogController::instance || !DialogController::instance->IsDialogShowing();
}

game::ParkingManager* Board() {
    return game::HomeController::instance ? game::HomeController::instance->parkingManager : nullptr;
}

// A box of `half` logical pixels either way around a world point.
engine::Rect AroundPoint(engine::Engine& e, engine::Vec3 world, float half) {
    const engine::Vec2 c = e.camera().WorldToScreen(world);
    return {c.x - half, c.y - half, 2 * half, 2 * half};
}

// The square of the grid that a place stands in, and a margin for its light.
std::optional<engine::Rect> PlaceArea(engine::Engine& e, int index) {
    game::ParkingPlace* place = Board() ? Board()->GetPlace(index) : nullptr;
    if (!place) return std::nullopt;
    // Half a grid square in pixels, then the margin on each side: a square 100 pixels wide gives
    // 50 + 24 either way, a box 148 wide.
    const float half = game::ParkingManager::kSpacing * e.camera().pixelsPerUnit() / 2;
    return AroundPoint(e, place->transform().position(), half + kLightMargin);
}

// Steps look a panel up by name when they run, since they were planned many frames earlier.
game::Panel* PanelNamed(engine::Engine& e, const std::string& name) {
    return e.scene() ? game::Panel::Find(*e.scene(), name) : nullptr;
}

}  // namespace

WindowTour::WindowTour(std::string file, platform::SdlWindow& window, platform::LocalAdNetwork& adverts)
    : file_(std::move(file)), window_(window), adverts_(adverts) {
    // The rate stays 0 through the board, panel and dialog steps; the first step of PlanAdverts
    // raises it to 1.
    adverts_.SetFillRate(0);
}

// The name goes between stem and extension, in the same folder: "out/tour.bmp" with "banner" gives
// "out/tour-banner.bmp".
std::string WindowTour::ShotFile(const std::string& name) const {
    const std::filesystem::path first(file_);
    return (first.parent_path() / (first.stem().string() + "-" + name + first.extension().string())).string();
}

// Presses the middle of the object's rectangle: {100, 200, 40, 20} is pressed at (120, 210). True
// means that the object was found and the click pushed, not that anything answered it.
bool WindowTour::Click(engine::Engine& e, const std::string& object) const {
    const std::optional<engine::Rect> r = RectOf(e, object);
    if (!r) return false;
    window_.PushClick({r->x + r->w / 2, r->y + r->h / 2});
    return true;
}

// Gestures carry window coordinates, so the logical point is converted here and callers stay in
// the logical pixels that the camera and the UI rectangles give.
void WindowTour::Mouse(platform::SdlWindow::Gesture::Kind kind, engine::Vec2 logical) const {
    platform::SdlWindow::Gesture g;
    g.kind = kind;
    g.at = window_.LogicalToWindow(logical);
    window_.Simulate(g);
}

// Queues one press of the buy button for each place the board has at planning time. A press that
// buys nothing still passes its own step; the check that follows finds the place left empty.
void WindowTour::PlanBoard() {
    using Kind = platform::SdlWindow::Gesture::Kind;
    const int places = Board() ? static_cast<int>(Board()->places.size()) : 0;
    for (int i = 0; i < places; ++i)
        steps_.push_back(
            {"press the buy button",
             [this](engine::Engine& en) { return Click(en, game::kButtonPrefix + std::string("buy")); },
             kBuyFrames, "", nullptr});
    steps_.push_back({"see every place hold a monster",
                      [](engine::Engine&) {
                          // The drag below uses places 0 and 1, so fewer than two will not do.
                          // This check also lets the later steps use the board without testing it
                          // for null.
                          if (!Board() || Board()->places.size() < 2) return false;
                          for (game::ParkingPlace* p : Board()->places)
                              if (!p->GetPlane()) return false;
                          return true;
                      },
                      kOpenFrames, "board",
                      [](engine::Engine& en) -> std::optional<engine::Rect> {
                          // The smallest box round all the places' areas. Left and top are settled
                          // first because the width and height are measured from them: x 0 to 100
                          // joined with x 80 to 180 gives x 0, width 180.
                          std::optional<engine::Rect> all;
                          for (size_t i = 0; i < Board()->places.size(); ++i) {
                              const engine::Rect r = *PlaceArea(en, static_cast<int>(i));
                              if (!all) all = r;
                              const float x0 = std::min(all->x, r.x), y0 = std::min(all->y, r.y);
                              all = engine::Rect{x0, y0, std::max(all->x + all->w, r.x + r.w) - x0,
                                                 std::max(all->y + all->h, r.y + r.h) - y0};
                          }
                          return all;
                      }});

    // The finger's way: where it presses, then each stop it carries the monster to.
    auto held = std::make_shared<engine::Vec2>();
    // `held` is filled when this step runs, not when it is planned. The carrying steps start from
    // it and the release uses it, so the press must stay ahead of them; a shared pointer keeps it
    // alive once PlanBoard has returned.
    steps_.push_back({"press on the monster of place 0",
                      [this, held](engine::Engine& en) {
                          game::Plane* m = Board()->GetPlace(0)->GetPlane();
                          if (!m) return false;
                          *held = en.camera().WorldToScreen(m->transform().position());
                          Mouse(Kind::MouseDown, *held);
                          return true;
                      },
                      2, "", nullptr});
    // `to` is asked again in each frame of the move, so the target is worked out from the camera
    // and objects as they are then. An empty `shot` marks the way home, which takes no picture and
    // needs no region.
    struct Stop {
        std::string shot;
        std::function<engine::Vec2(engine::Engine&)> to;
        std::function<std::optional<engine::Rect>(engine::Engine&)> region;
    };
    // The order is the finger's path. The last stop is the point of the press, so the release
    // happens over the monster's own place, as the final check expects.
    const Stop stops[] = {
        {"drag-place",
         [](engine::Engine& en) {
             return en.camera().WorldToScreen(Board()->GetPlace(1)->transform().position());
         },
         [](engine::Engine& en) { return PlaceArea(en, 1); }},
        // The grass at the board's right edge, clear of every place and of the bin.
        {"drag-away",
         [](engine::Engine& en) {
             return en.camera().WorldToScreen({7.3f, 1.6f, 0});
         },
         [](engine::Engine& en) { return PlaceArea(en, 0); }},
        {"drag-bin",
         [](engine::Engine& en) {
             return en.camera().WorldToScreen(
                 game::HomeController::instance->deleteBin->transform.position());
         },
         [](engine::Engine& en) {
             const float half = 0.5f * en.camera().pixelsPerUnit();
             return AroundPoint(en, game::HomeController::instance->deleteBin->transform.position(),
                                half + kLightMargin);
         }},
        {"drag-bar",
         [](engine::Engine& en) {
             // Dereferenced without a test because the buy steps have already found this button; a
             // tour that could not would have ended there.
             const engine::Rect r = *RectOf(en, game::kButtonPrefix + std::string("buy"));
             return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
         },
         [](engine::Engine& en) { return RectOf(en, game::kButtonPrefix + std::string("buy")); }},
        {"", [held](engine::Engine&) { return *held; }, nullptr},
    };
    // Each stop is reached in even steps from where the last one left the finger.
    struct Carry {
        engine::Vec2 at, from;
    };
    // One Carry is shared by all the moves, so a stop begins where the one before it ended.
    auto carry = std::make_shared<Carry>();
    for (const Stop& stop : stops) {
        for (int f = 1; f <= kMoveFrames; ++f) {
            const bool last = f == kMoveFrames;
            steps_.push_back({"carry the monster towards " + (stop.shot.empty() ? "its place" : stop.shot),
                              [this, held, carry, to = stop.to, f](engine::Engine& en) {
                                  // The start is fixed in the first frame of a stop and kept for
                                  // the rest. A position of (0, 0) means that the finger has not
                                  // been carried yet, so the first stop starts from the press.
                                  // From x 100 to x 180 in 8 frames, the first move reaches 110
                                  // and the last 180.
                                  if (f == 1)
                                      carry->from = carry->at.x == 0 && carry->at.y == 0 ? *held : carry->at;
                                  const float k = static_cast<float>(f) / kMoveFrames;
                                  carry->at = carry->from + (to(en) - carry->from) * k;
                                  Mouse(Kind::MouseMove, carry->at);
                                  return true;
                              },
                              last ? kHoldFrames : 0, last ? stop.shot : "", last ? stop.region : nullptr});
        }
    }
    steps_.push_back({"let the monster go on its own place",
                      [this, held](engine::Engine&) {
                          Mouse(Kind::MouseUp, *held);
                          return true;
                      },
                      kCloseFrames, "", nullptr});
    // A drag that ended well leaves the monster and its badge on place 0, no place highlighted and
    // the lift, if there is one, holding nothing.
    steps_.push_back({"see the monster home again and nothing lit",
                      [](engine::Engine&) {
                          game::ParkingPlace* first = Board()->GetPlace(0);
                          if (!first->GetPlane() || !first->IsBadgeShown()) return false;
                          for (game::ParkingPlace* p : Board()->places)
                              if (p->IsHighlighted()) return false;
                          return !game::DragLift::instance || !game::DragLift::instance->IsHolding();
                      },
                      0, "", nullptr});
}

// The order matters: the network is filled, the banner waits for both adverts to be ready, and the
// video waits for the banner. The shows are checked in the frame that asks for them, so an advert
// not yet ready would fail its step instead of being waited for.
void WindowTour::PlanAdverts() {
    using Showing = platform::LocalAdNetwork::Showing;
    steps_.push_back({"let the advert network fill",
                      [this](engine::Engine&) {
                          adverts_.SetLoadSeconds(0.5);
                          adverts_.SetFillRate(1);
                          return Service::Get<GameAds>() != nullptr;
                      },
                      0, "", nullptr});
    steps_.push_back({"display the banner",
                      [](engine::Engine&) {
                          Service::Get<GameAds>()->ShowBanner();
                          return true;
                      },
                      kSwitchFrames, "banner", [](engine::Engine&) -> std::optional<engine::Rect> {
                          return engine::kBottomBannerArea;
                      },
                      [this](engine::Engine&) {
                          // This is the step's `until`, asked anew in each frame before the act.
                          // Loading was set to half a second, so it is false at first; only the
                          // tour's time limit bounds the wait.
                          const auto s = adverts_.state();
                          return s.videoReady && s.interstitialReady;
                      }});
    steps_.push_back({"play a rewarded video",
                      [this](engine::Engine&) {
                          Service::Get<GameAds>()->ShowRewardBasedVideo(nullptr, nullptr);
                          return adverts_.state().showing == Showing::Video;
                      },
                      kOpenFrames, "advert-video", [](engine::Engine& en) { return RectOf(en, "AdCard"); },
                      [this](engine::Engine&) { return adverts_.state().bannerShown; }});
    steps_.push_back({"close the video with its close button",
                      [this](engine::Engine& en) { return Click(en, platform::HouseAdvertView::kCloseButtonName); },
                      kCloseFrames, "", nullptr});
    steps_.push_back({"see the video closed",
                      [this](engine::Engine&) { return adverts_.state().showing == Showing::None; }, 0, "",
                      nullptr});
    // Has no wait of its own: it relies on the interstitial having been ready before the banner
    // step, and on the video being closed by the step before.
    steps_.push_back({"show an interstitial",
                      [this](engine::Engine&) {
                          Service::Get<GameAds>()->ShowInterstitial();
                          return adverts_.state().showing == Showing::Interstitial;
                      },
                      kOpenFrames, "advert-interstitial", [](engine::Engine& en) { return RectOf(en, "AdCard"); }});
    steps_.push_back({"close the interstitial",
                      [this](engine::Engine& en) { return Click(en, platform::HouseAdvertView::kCloseButtonName); },
                      kCloseFrames, "", nullptr});
    steps_.push_back({"see the interstitial closed",
                      [this](engine::Engine&) { return adverts_.state().showing == Showing::None; }, 0, "",
                      nullptr});
}

void WindowTour::PlanTour(engine::Engine& e) {
    PlanBoard();
    for (game::Panel* panel : game::Panel::All(*e.scene())) {
        const std::string name = panel->panelName;
        const std::string exit = panel->exitButton ? panel->exitButton->gameObject()->name : "";
        steps_.push_back({"open the panel " + name,
                          [name](engine::Engine& en) {
                              // The panel is opened by calling Show, not by a click, so no button
                              // needs to lead to it. Closing does go through a real click on its
                              // exit button.
                              game::Panel* p = PanelNamed(en, name);
                              if (p) p->Show();
                              return p != nullptr;
                          },
                          kOpenFrames, "panel-" + name,
                          [name](engine::Engine& en) -> std::optional<engine::Rect> {
                              game::Panel* p = PanelNamed(en, name);
                              auto* card = p && p->card ? p->card->GetComponent<engine::UIRect>() : nullptr;
                              if (!card) return std::nullopt;
                              return card->CanvasRect();
                          }});
        steps_.push_back({"press " + exit, [this, exit](engine::Engine& en) { return Click(en, exit); },
                          kCloseFrames, "", nullptr});
        // A closed panel stays in the scene with its object inactive, so that is what is tested.
        steps_.push_back({"see " + exit + " close the panel " + name,
                          [name](engine::Engine& en) {
                              game::Panel* p = PanelNamed(en, name);
                              return p && !p->gameObject()->activeSelf();
                          },
                          0, "", nullptr});
    }

    steps_.push_back(
        {"press the settings button",
         [this](engine::Engine& en) { return Click(en, game::kButtonPrefix + std::string("settings")); },
         kOpenFrames, "settings", CurrentDialogCard});
    // The toggles are pressed once and not put back, so the rest of the tour runs with whatever
    // those presses left set.
    for (const char* toggle : {"SoundToggle", "MusicToggle", "ShareToggle"}) {
        const std::string name = toggle;
        steps_.push_back({"flip the " + name, [this, name](engine::Engine& en) { return Click(en, name); },
                          kSwitchFrames, "settings-" + name,
                          [name](engine::Engine& en) { return RectOf(en, name); }});
    }
    steps_.push_back({"close the settings with the back key",
                      [this](engine::Engine&) {
                          platform::SdlWindow::Gesture back;
                          back.kind = platform::SdlWindow::Gesture::Kind::Key;
                          back.key = engine::Key::Back;
                          window_.Simulate(back);
                          return true;
                      },
                      kCloseFrames, "", nullptr});
    steps_.push_back({"see the settings closed", NoDialogShowing, 0, "", nullptr});

    // The framework's message dialogs, each left by one of its buttons.
    struct Message {
        const char* shot;
        const char* button;
        bool yesNo;
    };
    for (const Message& m :
         {Message{"dialog-ok", "OkButton", false}, Message{"dialog-yes-no", "NoButton", true}}) {
        steps_.push_back({"show the " + std::string(m.shot),
                          [yesNo = m.yesNo](engine::Engine&) {
                              // IsDialogShowing does not say which dialog is up. The result means
                              // the new one only because the steps before have checked that none
                              // was left open.
                              DialogController* c = DialogController::instance;
                              if (!c) return false;
                              if (yesNo)
                                  c->ShowYesNoDialog("Sell it?", "The monster goes for half its price.",
                                                     nullptr, nullptr,
                                                     DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
                              else
                                  c->ShowOkDialog("Well done", "You found a new monster.", nullptr,
                                                  DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
                              return c->IsDialogShowing();
                          },
                          kOpenFrames, m.shot, CurrentDialogCard});
        steps_.push_back(
            {std::string("press ") + m.button,
             [this, button = std::string(m.button)](engine::Engine& en) { return Click(en, button); },
             kCloseFrames, "", nullptr});
        steps_.push_back(
            {std::string("see ") + m.button + " close the dialog", NoDialogShowing, 0, "", nullptr});
    }

    steps_.push_back({"show a toast",
                      [](engine::Engine&) {
                          if (Toast::instance) Toast::instance->ShowMessage("Not enough coins!", 2);
                          return Toast::instance != nullptr;
                      },
                      kOpenFrames, "toast",
                      [](engine::Engine&) -> std::optional<engine::Rect> {
                          if (!Toast::instance || !Toast::instance->backgroundTransform) return std::nullopt;
                          return Toast::instance->backgroundTransform->CanvasRect();
                      }});
    PlanAdverts();
}

// Returns nothing on success and the exit status 1 on failure, as AfterFrame passes it on. The
// printed line gives file, picture size, then the region's x, y, width and height cut to whole
// pixels: 12.7 prints as 12. The region is not clipped to the picture.
std::optional<int> WindowTour::Shoot(const std::string& file, std::optional<engine::Rect> region) {
    auto pixels = window_.ReadPixels();
    if (!pixels || !platform::SaveImageBmp(*pixels, file)) {
        std::cerr << "mergelings: cannot save the screenshot '" << file << "'\n";
        return 1;
    }
    const engine::Rect r = region.value_or(
        engine::Rect{0, 0, static_cast<float>(pixels->width), static_cast<float>(pixels->height)});
    std::cout << "screenshot " << file << " " << pixels->width << "x" << pixels->height << " "
              << static_cast<int>(r.x) << " " << static_cast<int>(r.y) << " " << static_cast<int>(r.w) << " "
              << static_cast<int>(r.h) << std::endl;
    return std::nullopt;
}

// The window loop calls this after a step of the game and before the frame is presented, so a shot
// reads the picture just drawn. A returned value ends the game with that status; nothing means
// play on.
std::optional<int> WindowTour::AfterFrame(engine::Engine& e) {
    ++frames_;
    if (std::chrono::steady_clock::now() - started_ > kTimeLimit) {
        std::cerr << "mergelings: the window tour did not end within five minutes\n";
        return 1;
    }
    engine::Scene* scene = e.scene();
    if (!scene) return std::nullopt;
    if (!clicked_) {
        if (frames_ < 10) return std::nullopt;
        if (!Click(e, "ButtonPlay")) {
            std::cerr << "mergelings: there is no play button on the first scene\n";
            return 1;
        }
        clicked_ = true;
        return std::nullopt;
    }
    // Settled: on the home scene, the fade lifted, and a second of the scene drawn.
    if (steps_.empty()) {
        // An empty list means that the tour is not planned yet. The frame count grows only while
        // the home scene is up without its fader, and the sixtieth such frame is shot before
        // PlanTour fills the list, which closes this branch for good.
        if (scene->name() != "Home" || scene->Find("ScreenFader")) return std::nullopt;
        if (++homeFrames_ < kHomeSettleFrames) return std::nullopt;
        if (auto failed = Shoot(file_, std::nullopt)) return failed;
        PlanTour(e);
        return std::nullopt;
    }

    // `waiting_` holds the state of the current step: below 0 it has not acted, above 0 it is
    // settling, and at 0 it is due for its shot.
    if (waiting_ < 0) {
        if (next_ == steps_.size()) {
            // Errors the game logged are printed for whoever reads the output; they do not change
            // the status 0.
            for (const std::string& line : engine::TakeLoggedErrors())
                std::cout << "log-error " << line << "\n";
            std::cout.flush();
            return 0;
        }
        if (steps_[next_].until && !steps_[next_].until(e)) return std::nullopt;
        if (!steps_[next_].act(e)) {
            std::cerr << "mergelings: the window tour could not " << steps_[next_].what << "\n";
            return 1;
        }
        waiting_ = steps_[next_].settle;
    }
    if (waiting_ > 0) {
        --waiting_;
        return std::nullopt;
    }
    // The reference stays good after `next_` moves on because the list no longer changes once
    // planned. The region is worked out now, after settling, so it fits the picture being saved.
    const Step& step = steps_[next_++];
    waiting_ = -1;
    if (step.shot.empty()) return std::nullopt;
    return Shoot(ShotFile(step.shot), step.region ? step.region(e) : std::nullopt);
}

}  // namespace app
