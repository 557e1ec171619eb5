/*
 * Plays the real game through a fixed script, one call per drawn frame, saving pictures and
 * reporting on standard output what each should show. AfterFrame first clicks through to the home
 * scene and waits for it to settle; PlanTour then fills steps_ with everything that follows.
 * Planning runs once and up front, so steps look objects up by name or index when they act and
 * share values such as finger positions through shared pointers. Each step may wait for a
 * condition, acts once, lets some frames pass and may take a picture. The order of the steps
 * matters, because each one starts from the game state the earlier ones left.
 */
#include "tests/window_tour/window_tour.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/game_ads.hpp"
#include "ads/service.hpp"
#include "economy/big_part_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/economy_services.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/ad_network.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/input_field.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "engine/storage/obscured_store.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/toast.hpp"
#include "game/board/drag_lift.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/offline_earning.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/speed_x2_dialog.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/progression/player_level.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_panels.hpp"
#include "platform/house_advert_view.hpp"

namespace window_tour {
namespace {

// These are counts of frames, not times. Most are a step's settle: with 30, the picture is taken
// on the thirtieth AfterFrame call after the one that acted.
constexpr int kHomeSettleFrames = 60;  // a second of the home screen drawn
constexpr int kOpenFrames = 30;        // an opening panel or dialog has popped in by then
// Also given to the monster put down at the end of the board drag, before its place is checked.
constexpr int kCloseFrames = 20;
// For changes with no panel to open: a toggle, the banner, the level bar.
constexpr int kSwitchFrames = 8;
constexpr int kTabFrames = 10;
// Counts moves, not settling frames. PlanDrag's moves settle for one frame each, so a move goes
// out every second frame and eight of them take sixteen.
constexpr int kDragFrames = 8;         // a finger drawn from one point to another
constexpr int kGuideFrames = 75;       // a guide routine's wait of a second, and a little more
constexpr int kNewMonsterFrames = 90;  // the new monster has popped in and breathes
constexpr int kBuyFrames = 8;          // a bought monster has popped up by then
// These moves settle for 0 frames, so unlike PlanDrag's they go out one on each frame.
constexpr int kMoveFrames = 8;         // a held monster is carried over this many frames to each stop
// The finger rests this long at each stop before the picture, so that the lights and the held
// monster have caught up with it.
constexpr int kHoldFrames = 12;
constexpr float kLightMargin = 24;  // around a place or the bin: its light shines past its edge
// AfterFrame's message spells this limit out as five minutes, so change the two together.
constexpr auto kTimeLimit = std::chrono::seconds(300);  // a busy machine, a sanitizer build

// Looks the object up afresh on each call, since steps are planned long before their objects need
// exist. An empty result makes a Click fail its step, while as a picture's region it makes Shoot
// report the whole picture.
std::optional<engine::Rect> RectOf(engine::Engine& e, const std::string& object) {
    engine::GameObject* o = e.scene() ? e.scene()->Find(object) : nullptr;
    auto* rect = o ? o->GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->CanvasRect();
}

// The card of the framework dialog on top.
std::optional<engine::Rect> CurrentDialogCard(engine::Engine&) {
    // A link that is absent along the way, be it controller, dialog, Panel child or rectangle,
    // gives an empty region.
    Dialog* d = DialogController::instance ? DialogController::instance->current.get() : nullptr;
    engine::GameObject* card = d ? d->gameObject()->FindChild("Panel") : nullptr;
    auto* rect = card ? card->GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->CanvasRect();
}

// The engine is unused; the parameter is there so that the function can be handed straight to a
// step as its action. With no controller at all, no dialog counts as showing.
bool NoDialogShowing(engine::Engine&) {
    return !DialogController::instance || !DialogController::instance->IsDialogShowing();
}

// Null until there is a home controller. Steps that use it unchecked rely on PlanBoard's check
// that the board holds at least two places.
game::ParkingManager* Board() {
    return game::HomeController::instance ? game::HomeController::instance->parkingManager : nullptr;
}

// A box of `half` logical pixels either way around a world point.
engine::Rect AroundPoint(engine::Engine& e, engine::Vec3 world, float half) {
    // With half 50 around a point seen at (200, 300), the box is x 150, y 250, 100 wide and 100
    // high.
    const engine::Vec2 c = e.camera().WorldToScreen(world);
    return {c.x - half, c.y - half, 2 * half, 2 * half};
}

// The square of the grid that a place stands in, and a margin for its light.
std::optional<engine::Rect> PlaceArea(engine::Engine& e, int index) {
    game::ParkingPlace* place = Board() ? Board()->GetPlace(index) : nullptr;
    if (!place) return std::nullopt;
    // A grid square 100 pixels wide gives 50 and the margin of 24, so the area is 148 pixels
    // across. Neighbouring areas therefore overlap.
    const float half = game::ParkingManager::kSpacing * e.camera().pixelsPerUnit() / 2;
    return AroundPoint(e, place->transform().position(), half + kLightMargin);
}

// Panels are found again by name at every use, so no step holds a panel pointer from planning
// time.
game::Panel* PanelNamed(engine::Engine& e, const std::string& name) {
    return e.scene() ? game::Panel::Find(*e.scene(), name) : nullptr;
}

// The level bonus as level-ups bring it, once for each kind of reward (the shipped table's levels
// 2 to 6): coins and a parking place, a battle slot and a place, rubies and a place, a battle slot
// with rubies.
constexpr const char* kLevelBonus = "level-bonus";
// One level to hand to ShowLevelBonus, and the name its picture is kept under.
struct LevelShot {
    int level;
    const char* shot;
};
// Level 4 is left out: four of the levels 2 to 6 are enough to show each kind of reward once.
constexpr LevelShot kLevelShots[] = {{2, "panel-level-bonus"},
                                     {3, "panel-level-bonus-slot"},
                                     {5, "panel-level-bonus-rubies"},
                                     {6, "panel-level-bonus-slot-rubies"}};

// Opens a panel as the game does, so that it shows what a player would see: the career with its
// stats read, the new monster with a merge's three monsters.
bool OpenAsTheGameDoes(engine::Engine& e, const std::string& name) {
    // Returns whether the panel really is up, which PlanPanels and PlanLateShop use as the outcome
    // of their opening step. A false ends the tour with an error.
    game::HomeController* home = game::HomeController::instance;
    game::Panel* panel = PanelNamed(e, name);
    if (!home || !panel) return false;
    // A panel with a button on the bar opens as its button opens it.
    const game::HomePanel* row = game::FindHomePanel(name);
    // Without a button on the bar this stays false, and the panel falls through to the plain Show
    // at the end unless one of the special cases below opens it first.
    bool shown = row && row->button;
    if (shown) home->OpenPanel(name);
    // The speed panel with a boost running, three purchases' worth.
    if (panel == home->speedX2Dialog)
        for (int i = 0; i < 3; ++i) game::SpeedX2Dialog::AddBoost();
    // Checked for null below, together with the tier count, before the table is read: a merge
    // picture needs monsters of both tier 1 and tier 2.
    const GameConfigs* configs = GameConfigs::intance;
    // The offline panel as a returning player sees it, with an offer kept from an earlier absence.
    if (panel == home->offEarning && home->offlineEarning) {
        // The offer has to be stored before the check that shows the panel, or the picture would
        // not have it.
        EconomyServices::Obscured().SetString(game::OfflineEarning::OFFER_KEY, "1234567");
        home->CheckAndShowOfflineEarning();
        shown = true;
    }
    // The two merged monsters are the first and the last of tier 1, so they differ when that tier
    // has more than one; the result is the first of tier 2.
    if (panel == home->mergePlane && configs && configs->MaxTier() >= 2) {
        const auto& ones = configs->tierToMonsterData.at(1);
        home->ShowMergeNewPlane(configs->tierToMonsterData.at(2).front().id, ones.front().id, ones.back().id);
        shown = true;
    }
    // Only for panels that nothing above has opened, so that a panel is not shown a second time
    // over the state just prepared for it.
    if (!shown) panel->Show();
    return panel->IsShown();
}

// The guide's hand on screen: its glove.
engine::UIImage* Glove(engine::Engine& e, const std::string& hand) {
    // A hand is an object called "Guide." and its name, so "buy" looks for "Guide.buy"; the glove
    // is an image on it or below it.
    engine::GameObject* o = e.scene() ? e.scene()->Find("Guide." + hand) : nullptr;
    return o ? o->GetComponentInChildren<engine::UIImage>() : nullptr;
}

// Serves twice: as the region of a hand's picture and, compared from frame to frame, as the test
// that the glove is not leaping.
std::optional<engine::Rect> GloveOf(engine::Engine& e, const std::string& hand) {
    const engine::UIImage* glove = Glove(e, hand);
    if (!glove) return std::nullopt;
    return glove->CanvasRect();
}

// Nearly full opacity is asked for, not just some, so a glove in the middle of its fade does not
// pass.
bool GloveSeen(engine::Engine& e, const std::string& hand) {
    const engine::UIImage* glove = Glove(e, hand);
    return glove && glove->color.a > 0.99f;
}

// An empty name asks whether no hand is shown, which is how the last guide step checks that the
// guide is over.
bool HandShows(const std::string& hand) {
    const game::HomeController* home = game::HomeController::instance;
    return home && home->guideManager && home->guideManager->ShownHand() == hand;
}

// Where the monster of a place stands, in the world.
std::optional<engine::Vec3> MonsterOn(int index) {
    // Empty when the place holds no monster. A drag that starts or ends there then fails at its
    // press, before the finger goes down.
    const game::HomeController* home = game::HomeController::instance;
    game::ParkingPlace* place = home ? home->parkingManager->GetPlace(index) : nullptr;
    const game::Plane* plane = place ? place->GetPlane() : nullptr;
    if (!plane) return std::nullopt;
    return plane->StandingPoint(place);
}

// The letters of a text as they are drawn: its measured lines placed in its box as it aligns them.
engine::Rect DrawnExtent(const engine::UIText& text) {
    // The measured height gains the outline above and below. Vertically the text is centred;
    // across, the alignment decides: in a box at x 100 and 200 wide, a text 80 wide starts at 160
    // centred, 100 to the left and 220 to the right.
    const engine::Rect box = text.CanvasRect();
    const float w = text.PreferredWidth();
    const float h =
        text.engine().renderer().textMeasurer().Measure(text.text, text.fontSize).y + 2 * text.outline;
    float x = box.x + (box.w - w) / 2;
    if (text.align == engine::TextAlign::Left) x = box.x;
    if (text.align == engine::TextAlign::Right) x = box.x + box.w - w;
    return {x, box.y + (box.h - h) / 2, w, h};
}

// Starts at the object itself and climbs to the root, so the ribbon's own picture counts as well
// as what hangs on it at any depth.
bool UnderRibbon(const engine::GameObject* o) {
    for (; o; o = o->parent())
        if (o->name == "Ribbon") return true;
    return false;
}

// What a panel's card shows: every picture and text on it that can be seen, by its parent's name
// and its own. The ribbon with the title overhangs the card's top edge by design.
void ReportWidgets(engine::Engine& e, const std::string& name) {
    // Prints one line per widget: kind, x, y, width, height, then parent/name. It runs right after
    // the picture is saved and within the same frame, so the lines describe what the picture
    // shows.
    game::Panel* panel = PanelNamed(e, name);
    if (!panel || !panel->card) return;
    // Coordinates are cut towards zero, so 10.8 is printed as 10. An object without a parent is
    // printed with nothing before the slash.
    auto report = [](const char* kind, const engine::GameObject* o, engine::Rect r) {
        const std::string parent = o->parent() ? o->parent()->name : "";
        std::cout << "widget " << kind << " " << static_cast<int>(r.x) << " " << static_cast<int>(r.y) << " "
                  << static_cast<int>(r.w) << " " << static_cast<int>(r.h) << " " << parent << "/" << o->name
                  << "\n";
    };
    // A text field's caret is a bare line that blinks: whether it shows depends on the frame.
    std::vector<const engine::UIImage*> skipped = {panel->card->GetComponent<engine::UIImage>()};
    // The list already holds the card's own background image, which is what the others are laid
    // out on and so not a widget itself.
    for (const auto* field : panel->card->GetComponentsInChildren<engine::InputField>())
        skipped.push_back(field->caret);
    // An image counts as seen from an alpha just above 0.05. Disabled ones, the skipped ones and
    // those of the ribbon are passed over.
    for (const auto* image : panel->card->GetComponentsInChildren<engine::UIImage>())
        if (image->enabled() && std::find(skipped.begin(), skipped.end(), image) == skipped.end() &&
            image->color.a > 0.05f && !UnderRibbon(image->gameObject()))
            report("picture", image->gameObject(), image->CanvasRect());
    // Empty texts are left out, and the drawn letters are reported, not the text's box, which may
    // be far larger than what is seen.
    for (const auto* text : panel->card->GetComponentsInChildren<engine::UIText>())
        if (text->enabled() && !text->text.empty() && text->color.a > 0.05f &&
            !UnderRibbon(text->gameObject()))
            report("text", text->gameObject(), DrawnExtent(*text));
}

}  // namespace

// The window and the advert network are kept by reference and must outlive the tour.
WindowTour::WindowTour(std::string file, platform::SdlWindow& window, platform::LocalAdNetwork& adverts)
    : file_(std::move(file)), window_(window), adverts_(adverts) {
    // Keeps adverts out of the earlier pictures; the first step of PlanAdverts raises the rate to
    // 1 when they are wanted.
    adverts_.SetFillRate(0);
}

// Puts the name between stem and extension: "out/tour.bmp" with "board" becomes
// "out/tour-board.bmp". The home screen's picture has the plain name.
std::string WindowTour::ShotFile(const std::string& name) const {
    const std::filesystem::path first(file_);
    return (first.parent_path() / (first.stem().string() + "-" + name + first.extension().string())).string();
}

// Aims at the middle of the object's rectangle. True means that the object was found and the click
// sent, not that the game answered it, which is why many clicks are followed by a step that checks
// their effect.
bool WindowTour::Click(engine::Engine& e, const std::string& object) const {
    const std::optional<engine::Rect> r = RectOf(e, object);
    if (!r) return false;
    window_.PushClick({r->x + r->w / 2, r->y + r->h / 2});
    return true;
}

// Takes canvas coordinates and converts them here, because a gesture is given in the window's own,
// and the two need not have the same scale.
void WindowTour::Mouse(platform::SdlWindow::Gesture::Kind kind, engine::Vec2 logical) const {
    platform::SdlWindow::Gesture g;
    g.kind = kind;
    g.at = window_.LogicalToWindow(logical);
    window_.Simulate(g);
}

// Fills the board by buying, then carries the monster of place 0 past each target and back home.
// It needs the coins earned just before it in PlanTour and the guide out of the way.
void WindowTour::PlanBoard() {
    using Kind = platform::SdlWindow::Gesture::Kind;
    // Counted at planning time, when the home scene is already up; how many of them are free is
    // looked at only when each press is due.
    const int places = Board() ? static_cast<int>(Board()->places.size()) : 0;
    // As many presses as there are places, each only while one is free (the guide may have left
    // monsters on the board), so that no toast covers the board.
    for (int i = 0; i < places; ++i)
        steps_.push_back({"press the buy button",
                          [this](engine::Engine& en) {
                              // A full board makes the press a successful no-op, so the planned
                              // number of presses need not match the places still free.
                              if (!Board() || !Board()->GetEmptyPlace()) return true;
                              return Click(en, game::kButtonPrefix + std::string("buy"));
                          },
                          kBuyFrames, "", nullptr});
    steps_.push_back({"see every place hold a monster",
                      [](engine::Engine&) {
                          // Two places are the least the later steps can do with, since they pick
                          // the monster up from place 0 and carry it over place 1.
                          if (!Board() || Board()->places.size() < 2) return false;
                          for (game::ParkingPlace* p : Board()->places)
                              if (!p->GetPlane()) return false;
                          return true;
                      },
                      kOpenFrames, "board",
                      [](engine::Engine& en) -> std::optional<engine::Rect> {
                          std::optional<engine::Rect> all;
                          // Grows one rectangle until it takes in every place's area, light margin
                          // included.
                          for (size_t i = 0; i < Board()->places.size(); ++i) {
                              const engine::Rect r = *PlaceArea(en, static_cast<int>(i));
                              if (!all) all = r;
                              // The new corner is worked out before the rectangle is replaced, as
                              // the width depends on the old one. Joining x 0 and width 100 with x
                              // 80 and width 100 gives x 0 and width 180.
                              const float x0 = std::min(all->x, r.x), y0 = std::min(all->y, r.y);
                              all = engine::Rect{x0, y0, std::max(all->x + all->w, r.x + r.w) - x0,
                                                 std::max(all->y + all->h, r.y + r.h) - y0};
                          }
                          return all;
                      }});

    // The finger's way: where it presses, then each stop it carries the monster to.
    auto held = std::make_shared<engine::Vec2>();
    // The point pressed is kept in held, which is also the last stop and where the finger is
    // lifted.
    steps_.push_back({"press on the monster of place 0",
                      [this, held](engine::Engine& en) {
                          game::Plane* m = Board()->GetPlace(0)->GetPlane();
                          if (!m) return false;
                          *held = en.camera().WorldToScreen(m->transform().position());
                          Mouse(Kind::MouseDown, *held);
                          return true;
                      },
                      2, "", nullptr});
    // A target of the carry: its picture's name, where the finger goes, and the region to report.
    // Target and region are functions because they are worked out when the finger is on its way.
    struct Stop {
        std::string shot;
        std::function<engine::Vec2(engine::Engine&)> to;
        std::function<std::optional<engine::Rect>(engine::Engine&)> region;
    };
    const Stop stops[] = {
        {"drag-place",
         [](engine::Engine& en) {
             return en.camera().WorldToScreen(Board()->GetPlace(1)->transform().position());
         },
         [](engine::Engine& en) { return PlaceArea(en, 1); }},
        // The grass at the board's right edge, clear of every place and of the bin.
        {"drag-away",
         [](engine::Engine& en) {
             // A fixed point in the world, so it has to be chosen anew if the board's layout
             // changes. The region reported is that of place 0, the one the monster was taken
             // from.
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
             const engine::Rect r = *RectOf(en, game::kButtonPrefix + std::string("buy"));
             return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
         },
         [](engine::Engine& en) { return RectOf(en, game::kButtonPrefix + std::string("buy")); }},
        {"", [held](engine::Engine&) { return *held; }, nullptr},
    };
    // Each stop is reached in even steps from where the last one left the finger.
    struct Carry {
        // at is the finger's latest point, from the one it had when the present stop began.
        engine::Vec2 at, from;
    };
    auto carry = std::make_shared<Carry>();
    for (const Stop& stop : stops) {
        // One step per move, so that the game sees the finger pass through the points between on
        // separate frames instead of jumping to the target.
        for (int f = 1; f <= kMoveFrames; ++f) {
            const bool last = f == kMoveFrames;
            steps_.push_back({"carry the monster towards " + (stop.shot.empty() ? "its place" : stop.shot),
                              [this, held, carry, to = stop.to, f](engine::Engine& en) {
                                  // A finger still at (0, 0) has not been moved yet, so the first
                                  // stop starts where the monster was pressed; later ones start
                                  // where the last stop ended.
                                  if (f == 1)
                                      carry->from = carry->at.x == 0 && carry->at.y == 0 ? *held : carry->at;
                                  // Runs from 1/8 to 1: from x 100 to x 180 the moves go to 110,
                                  // 120 and so on up to exactly 180. The target is read anew on
                                  // each of them.
                                  const float k = static_cast<float>(f) / kMoveFrames;
                                  carry->at = carry->from + (to(en) - carry->from) * k;
                                  Mouse(Kind::MouseMove, carry->at);
                                  return true;
                              },
                              last ? kHoldFrames : 0, last ? stop.shot : "", last ? stop.region : nullptr});
        }
    }
    // The last stop has brought the finger back to this same point, so the monster is dropped on
    // the place it came from and the board is left as it was.
    steps_.push_back({"let the monster go on its own place",
                      [this, held](engine::Engine&) {
                          Mouse(Kind::MouseUp, *held);
                          return true;
                      },
                      kCloseFrames, "", nullptr});
    // A check without a picture: the badge is back, no place is still lit and no lift is still
    // holding. It looks once and does not wait, so the frames given to the drop must be enough.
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

// For points of the world: they go through the camera first, then through Mouse into the window.
void WindowTour::Press(engine::Engine& e, engine::Vec3 world, bool down) const {
    using Kind = platform::SdlWindow::Gesture::Kind;
    Mouse(down ? Kind::MouseDown : Kind::MouseUp, e.camera().WorldToScreen(world));
}

// The ends are functions because planning comes before the monsters stand there. The finished
// gesture is a press, eight moves and a release.
void WindowTour::PlanDrag(const std::string& what, std::function<std::optional<engine::Vec3>()> from,
                          std::function<std::optional<engine::Vec3>()> to) {
    // Where the finger goes is read when it goes down, and kept for the whole gesture.
    auto path = std::make_shared<std::pair<engine::Vec3, engine::Vec3>>();
    steps_.push_back({"press to " + what,
                      [this, path, from, to](engine::Engine& e) {
                          // Both ends are read before the press goes out, so a failed step leaves
                          // no finger down.
                          const auto a = from(), b = to();
                          if (!a || !b) return false;
                          *path = {*a, *b};
                          Press(e, *a, true);
                          return true;
                      },
                      1, "", nullptr});
    for (int i = 1; i <= kDragFrames; ++i)
        steps_.push_back({"move to " + what,
                          [this, path, i](engine::Engine& e) {
                              // Goes from 1/8 to 1, so the last move lands on the very point where
                              // the finger is then lifted.
                              const float t = static_cast<float>(i) / kDragFrames;
                              const engine::Vec3 p = path->first + (path->second - path->first) * t;
                              Mouse(platform::SdlWindow::Gesture::Kind::MouseMove,
                                    e.camera().WorldToScreen(p));
                              return true;
                          },
                          1, "", nullptr});
    steps_.push_back({"let go to " + what,
                      [this, path](engine::Engine& e) {
                          Press(e, path->second, false);
                          return true;
                      },
                      1, "", nullptr});
}

// Follows the guide in its own order: buy twice, merge, send to battle, call back. At each of its
// four hands the tour waits for the hand before doing what it asks.
void WindowTour::PlanGuide() {
    // Each hand's picture is taken on a frame that shows its glove whole: not while it fades, and
    // not on the frame its gesture starts over, when the glove leaps back across the screen (a slow
    // frame makes that frame likelier, and the glove is then not where the picture is checked).
    auto hand = [this](const std::string& name) {
        // Kept between calls, as the test runs on every frame while the step waits. On the first
        // frame it is empty, so a hand is never accepted before it has been seen on two frames.
        auto last = std::make_shared<std::optional<engine::Rect>>();
        steps_.push_back({"see the " + name + " hand", [](engine::Engine&) { return true; }, 0,
                          "guide-" + name, [name](engine::Engine& en) { return GloveOf(en, name); },
                          [name, last](engine::Engine& en) {
                              const std::optional<engine::Rect> now = GloveOf(en, name);
                              // A shift from x 100 to x 110 passes as the gesture's slow drift;
                              // one from 100 to 400 is the leap back and does not. With a settle
                              // of 0, the picture is of the very frame that passed.
                              const bool steady = now && *last && std::abs(now->x - (*last)->x) < 24 &&
                                                  std::abs(now->y - (*last)->y) < 24;
                              *last = now;
                              return steady && HandShows(name) && GloveSeen(en, name);
                          }});
    };
    const std::string buy = game::kButtonPrefix + std::string("buy");
    hand("buy");
    steps_.push_back(
        {"press " + buy, [this, buy](engine::Engine& en) { return Click(en, buy); }, 10, "", nullptr});
    // The second of the two monsters to merge. It gets the long wait, since the guide moves on to
    // its next hand after this one.
    steps_.push_back({"press " + buy, [this, buy](engine::Engine& en) { return Click(en, buy); },
                      kGuideFrames, "", nullptr});
    // Place 0 is dropped on place 1, so from here on the tour looks for the merged monster in
    // place 1.
    hand("merge");
    PlanDrag(
        "merge the two", [] { return MonsterOn(0); }, [] { return MonsterOn(1); });
    // Checks once instead of waiting: the panel has to be up two frames after the release. The 90
    // frames that follow are for the monster's entrance.
    steps_.push_back({"see the new monster",
                      [](engine::Engine& en) {
                          game::Panel* p = PanelNamed(en, "new-monster");
                          return p && p->IsShown();
                      },
                      kNewMonsterFrames, "guide-new-monster",
                      [](engine::Engine& en) -> std::optional<engine::Rect> {
                          game::Panel* p = PanelNamed(en, "new-monster");
                          if (!p || !p->card) return std::nullopt;
                          return p->card->GetComponent<engine::UIRect>()->CanvasRect();
                      },
                      nullptr, "new-monster"});
    const std::string close = game::kButtonPrefix + std::string("new-monster-close");
    steps_.push_back({"press " + close, [this, close](engine::Engine& en) { return Click(en, close); },
                      kGuideFrames, "", nullptr});
    // The second drag ends on the guide's battle point instead of on a place.
    hand("start");
    PlanDrag(
        "send it to battle", [] { return MonsterOn(1); },
        [] {
            const game::HomeController* home = game::HomeController::instance;
            return home ? std::optional(home->guideManager->battlePoint) : std::nullopt;
        });
    hand("return");
    // A press and a release on the same spot, with no move between them, make this a tap and not a
    // drag. Place 1 must still have its monster while that one is in battle, or the step fails.
    steps_.push_back({"call it back",
                      [this](engine::Engine& e) {
                          const auto at = MonsterOn(1);
                          if (at) Press(e, *at, true);
                          return at.has_value();
                      },
                      1, "", nullptr});
    steps_.push_back({"lift the finger",
                      [this](engine::Engine& e) {
                          const auto at = MonsterOn(1);
                          if (at) Press(e, *at, false);
                          return at.has_value();
                      },
                      2 * 60, "", nullptr});
    // Both are asked for: the guide recorded as done and no hand left on the screen.
    steps_.push_back({"see the guide done",
                      [](engine::Engine&) { return Quorlan::Utils::IsGuideDone() && HandShows(""); }, 0, "",
                      nullptr});
}

// Turns the adverts on, then shows the banner, a video and an interstitial in turn, each
// full-screen one closed before the next step needs the screen.
void WindowTour::PlanAdverts() {
    using Showing = platform::LocalAdNetwork::Showing;
    // Fails here if the advert service is absent, so the later steps can call it without asking
    // again.
    steps_.push_back({"let the advert network fill",
                      [this](engine::Engine&) {
                          adverts_.SetLoadSeconds(0.5);
                          adverts_.SetFillRate(1);
                          return Service::Get<GameAds>() != nullptr;
                      },
                      0, "", nullptr});
    // Waits until both a video and an interstitial have loaded. The interstitial further on has no
    // wait of its own and relies on this one.
    steps_.push_back(
        {"display the banner",
         [](engine::Engine&) {
             Service::Get<GameAds>()->ShowBanner();
             return true;
         },
         kSwitchFrames, "banner",
         [](engine::Engine&) -> std::optional<engine::Rect> { return engine::kBottomBannerArea; },
         [this](engine::Engine&) {
             const auto s = adverts_.state();
             return s.videoReady && s.interstitialReady;
         }});
    // Waits for the banner to be up first. No callbacks are passed, as the tour is after the
    // picture and not the reward.
    steps_.push_back({"play a rewarded video",
                      [this](engine::Engine&) {
                          Service::Get<GameAds>()->ShowRewardBasedVideo(nullptr, nullptr);
                          return adverts_.state().showing == Showing::Video;
                      },
                      kOpenFrames, "advert-video", [](engine::Engine& en) { return RectOf(en, "AdCard"); },
                      [this](engine::Engine&) { return adverts_.state().bannerShown; }});
    steps_.push_back(
        {"close the video with its close button",
         [this](engine::Engine& en) { return Click(en, platform::HouseAdvertView::kCloseButtonName); },
         kCloseFrames, "", nullptr});
    // Asks the network itself whether the video is over: the click on the close button only proves
    // that the button was found.
    steps_.push_back({"see the video closed",
                      [this](engine::Engine&) { return adverts_.state().showing == Showing::None; }, 0, "",
                      nullptr});
    steps_.push_back({"show an interstitial",
                      [this](engine::Engine&) {
                          Service::Get<GameAds>()->ShowInterstitial();
                          return adverts_.state().showing == Showing::Interstitial;
                      },
                      kOpenFrames, "advert-interstitial",
                      [](engine::Engine& en) { return RectOf(en, "AdCard"); }});
    steps_.push_back(
        {"close the interstitial",
         [this](engine::Engine& en) { return Click(en, platform::HouseAdvertView::kCloseButtonName); },
         kCloseFrames, "", nullptr});
    steps_.push_back({"see the interstitial closed",
                      [this](engine::Engine&) { return adverts_.state().showing == Showing::None; }, 0, "",
                      nullptr});
}

// Visits each panel of the home scene: open it, picture every page, leave by its exit button and
// see that it is closed, so that the next panel opens on a clear screen.
void WindowTour::PlanPanels(engine::Engine& e) {
    for (game::Panel* panel : game::Panel::All(*e.scene())) {
        const std::string name = panel->panelName;
        const std::string exit = panel->exitButton ? panel->exitButton->gameObject()->name : "";
        // If the panel has no card by then, the region is empty and the whole picture is reported
        // instead.
        auto card = [name](engine::Engine& en) -> std::optional<engine::Rect> {
            game::Panel* p = PanelNamed(en, name);
            auto* rect = p && p->card ? p->card->GetComponent<engine::UIRect>() : nullptr;
            if (!rect) return std::nullopt;
            return rect->CanvasRect();
        };
        // Opens the panel with `open`, keeps a picture of each page as `shot`, and leaves it by its exit.
        auto visit = [&](const std::string& shot, std::function<bool(engine::Engine&)> open) {
            // The new monster pops in only late in the panel's clip: its card waits for it.
            const int settle = name == "new-monster" ? kNewMonsterFrames : kOpenFrames;
            // The trailing name makes AfterFrame report the card's widgets along with this
            // picture; the tab steps below do the same.
            steps_.push_back({"open the panel " + shot, std::move(open), settle, shot, card, nullptr, name});
            // Each further page of a panel with tabs, by its tab.
            if (panel->tab)
                for (size_t i = 1; i < panel->tab->tabs.size(); ++i) {
                    const std::string tab = panel->tab->tabs[i].button->gameObject()->name;
                    // The picture's name takes what follows the first dot: "Page.fleet" gives
                    // "fleet". Without a dot the whole name is used, since npos plus 1 wraps round
                    // to 0.
                    const std::string page = panel->tab->tabs[i].page->gameObject()->name;
                    steps_.push_back({"press " + tab,
                                      [this, tab](engine::Engine& en) { return Click(en, tab); }, kTabFrames,
                                      shot + "-" + page.substr(page.find('.') + 1), card, nullptr, name});
                }
            steps_.push_back({"press " + exit, [this, exit](engine::Engine& en) { return Click(en, exit); },
                              kCloseFrames, "", nullptr});
            // Closed means that the panel's own object is no longer active once the frames for
            // closing have passed.
            steps_.push_back({"see " + exit + " close the panel " + name,
                              [name](engine::Engine& en) {
                                  game::Panel* p = PanelNamed(en, name);
                                  return p && !p->gameObject()->activeSelf();
                              },
                              0, "", nullptr});
        };
        if (name != kLevelBonus) {
            visit("panel-" + name, [this, name](engine::Engine& en) {
                if (!OpenAsTheGameDoes(en, name)) return false;
                // The exchange as a player fills it in: an amount typed on the keyboard into its
                // field, which took the keyboard as it opened.
                if (name == "exchange") {
                    // Sent after the panel has opened, so that its field has the keyboard, and
                    // before the settling frames, so that the picture shows the amount.
                    platform::SdlWindow::Gesture typed;
                    typed.kind = platform::SdlWindow::Gesture::Kind::Text;
                    typed.text = "-25";
                    window_.Simulate(typed);
                }
                return true;
            });
            continue;
        }
        // The level bonus as a level-up brings it, each claimed in turn.
        for (const LevelShot& level : kLevelShots)
            visit(level.shot, [n = level.level](engine::Engine& en) {
                game::HomeController* home = game::HomeController::instance;
                game::Panel* p = PanelNamed(en, kLevelBonus);
                if (!home || !p) return false;
                // Brings the bonus up directly for the given level; no experience has to be earned
                // first. The exit step of the visit then claims it.
                home->ShowLevelBonus(n);
                return p->IsShown();
            });
    }
}

// Planned last because it rewrites the player's progress, which would show in any picture taken
// after it.
void WindowTour::PlanLateShop() {
    using Kind = platform::SdlWindow::Gesture::Kind;
    const std::string shop = "shop";
    auto card = [shop](engine::Engine& en) -> std::optional<engine::Rect> {
        game::Panel* p = PanelNamed(en, shop);
        auto* rect = p && p->card ? p->card->GetComponent<engine::UIRect>() : nullptr;
        if (!rect) return std::nullopt;
        return rect->CanvasRect();
    };
    // Far into a career: tier 8 reached, so its row sells for rubies, the sixth for a video (one
    // is loaded) and the rows from the ninth on are silhouettes; the airline at its second level,
    // its ruby levels on offer ahead of the next coin one.
    steps_.push_back({"reach a late career",
                      [](engine::Engine&) {
                          Quorlan::Utils::SetUnlockedPlaneLevel(8);
                          Quorlan::Utils::SetUnlockedAirlineLevel(2);
                          CurrencyController::AddCoin(BigPartNumber(1, 5), true);
                          CurrencyController::CreditBalance(CurrencyController::kRuby, 100);
                          return true;
                      },
                      0, "", nullptr, [this](engine::Engine&) { return adverts_.state().videoReady; }});
    steps_.push_back({"open the shop late in a career",
                      [shop](engine::Engine& en) { return OpenAsTheGameDoes(en, shop); }, kOpenFrames,
                      "panel-shop-late", card, nullptr, shop});
    // The list dragged up by a finger that goes down on the fourth row's buy button: the rows
    // from the sixth come into view, and nothing is bought.
    auto from = std::make_shared<engine::Vec2>();
    // How far the finger rises in all, in canvas pixels. The eight moves take 67.5 each, so the
    // fourth is 270 above the button.
    constexpr float kLift = 540;
    steps_.push_back({"press the fourth row's buy button",
                      [this, from](engine::Engine& en) {
                          const auto r = RectOf(en, game::kButtonPrefix + std::string("shop-buy-4"));
                          if (!r) return false;
                          *from = {r->x + r->w / 2, r->y + r->h / 2};
                          Mouse(Kind::MouseDown, *from);
                          return true;
                      },
                      1, "", nullptr});
    // Each move is reckoned from the pressed point and not from the last move, so the steps cannot
    // drift. Subtracting from y moves the finger up.
    for (int i = 1; i <= kDragFrames; ++i)
        steps_.push_back({"drag the monster list up",
                          [this, from, i](engine::Engine&) {
                              const float k = static_cast<float>(i) / kDragFrames;
                              Mouse(Kind::MouseMove, *from - engine::Vec2{0, kLift * k});
                              return true;
                          },
                          1, "", nullptr});
    steps_.push_back({"let the monster list go",
                      [this, from](engine::Engine&) {
                          Mouse(Kind::MouseUp, *from - engine::Vec2{0, kLift});
                          return true;
                      },
                      kTabFrames, "panel-shop-late-scrolled", card, nullptr, shop});
    // The shop is still open from the steps before, so its second tab can be pressed straight
    // away.
    const std::string tab = game::kButtonPrefix + std::string("shop-tab-1");
    steps_.push_back({"press " + tab, [this, tab](engine::Engine& en) { return Click(en, tab); }, kTabFrames,
                      "panel-shop-late-airline", card, nullptr, shop});
    const std::string exit = game::kButtonPrefix + std::string("shop-close");
    steps_.push_back({"press " + exit, [this, exit](engine::Engine& en) { return Click(en, exit); },
                      kCloseFrames, "", nullptr});
}

// Pictures the same bar twice, setting its numbers directly so that the fill does not depend on
// what the earlier steps earned.
void WindowTour::PlanLevelBar() {
    // Part-filled, then holding more experience than its threshold (a big merge right after a
    // level-up): it is drawn full and no further.
    struct Fill {
        const char* shot;
        int xp;
    };
    // Against the threshold of 10 set below, 6 fills the bar to 60 percent, while 57 is more than
    // five times what fits.
    for (const Fill& fill : {Fill{"level-bar", 6}, Fill{"level-bar-overfull", 57}}) {
        steps_.push_back({std::string("fill the ") + fill.shot,
                          [xp = fill.xp](engine::Engine&) {
                              game::HomeController* home = game::HomeController::instance;
                              if (!home || !home->playerLevel) return false;
                              Quorlan::Utils::SetXPPoint(xp);
                              Quorlan::Utils::SetPassLevelPoint(10);
                              // Comes after both numbers are stored, so that the bar is not
                              // refreshed with one old and one new.
                              home->playerLevel->UpdateProgress(0);
                              return true;
                          },
                          kSwitchFrames, fill.shot,
                          [](engine::Engine& en) { return RectOf(en, "LevelBar"); }});
    }
}

// The guide comes first, as it needs an untouched game, and the late career last, as it changes
// the most. Between them each part closes what it opened before the next begins.
void WindowTour::PlanTour(engine::Engine& e) {
    PlanGuide();
    // What a player earns in a while: enough to fill the board after the guide.
    steps_.push_back({"earn coins",
                      [](engine::Engine&) {
                          CurrencyController::AddCoin(BigPartNumber(1, 2), true);
                          return true;
                      },
                      1, "", nullptr});
    PlanBoard();
    PlanPanels(e);
    PlanLevelBar();

    steps_.push_back(
        {"press the settings button",
         [this](engine::Engine& en) { return Click(en, game::kButtonPrefix + std::string("settings")); },
         kOpenFrames, "settings", CurrentDialogCard});
    // Each toggle is flipped once and left that way, so the later pictures of the dialog show the
    // earlier ones flipped too. The region is the toggle alone.
    for (const char* toggle : {"SoundToggle", "MusicToggle", "ShareToggle"}) {
        const std::string name = toggle;
        steps_.push_back({"flip the " + name, [this, name](engine::Engine& en) { return Click(en, name); },
                          kSwitchFrames, "settings-" + name,
                          [name](engine::Engine& en) { return RectOf(en, name); }});
    }
    steps_.push_back({"close the settings with the back key",
                      [this](engine::Engine&) {
                          // Leaves the dialog by the key and not by a button, so this way out is
                          // exercised as well.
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
    // Each must be closed before the next is shown: these dialogs give way to one already showing,
    // and IsDialogShowing would then be true for the old one.
    for (const Message& m :
         {Message{"dialog-ok", "OkButton", false}, Message{"dialog-yes-no", "NoButton", true}}) {
        steps_.push_back({"show the " + std::string(m.shot),
                          [yesNo = m.yesNo](engine::Engine&) {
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

    // Nothing has to close the toast, so the tour goes on with the adverts as soon as the picture
    // is taken. Its region is read at that moment, not when the toast is asked for.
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
    PlanLateShop();
}

// Empty means success; a value is the exit code to end with. The whole window is saved whatever
// the region is: the region is only printed, to say where in the picture to look.
std::optional<int> WindowTour::Shoot(const std::string& file, std::optional<engine::Rect> region) {
    auto pixels = window_.ReadPixels();
    if (!pixels || !platform::SaveImageBmp(*pixels, file)) {
        std::cerr << "mergelings: cannot save the screenshot '" << file << "'\n";
        return 1;
    }
    // Without a region, a picture of 1280 by 720 is reported as 0 0 1280 720.
    const engine::Rect r = region.value_or(
        engine::Rect{0, 0, static_cast<float>(pixels->width), static_cast<float>(pixels->height)});
    // One line per picture: file, size, then the region's x, y, width and height cut to whole
    // pixels. The line is flushed at once, so it is out even if the tour fails later.
    std::cout << "screenshot " << file << " " << pixels->width << "x" << pixels->height << " "
              << static_cast<int>(r.x) << " " << static_cast<int>(r.y) << " " << static_cast<int>(r.w) << " "
              << static_cast<int>(r.h) << std::endl;
    return std::nullopt;
}

// Goes through four stages: the play button, the home scene settling, the steps, the end. An empty
// result lets the game run on; 0 ends the tour well and 1 with an error.
std::optional<int> WindowTour::AfterFrame(engine::Engine& e) {
    ++frames_;
    // Tested before anything else on every frame, since it is what ends a wait for a scene or a
    // step's condition that never comes.
    if (std::chrono::steady_clock::now() - started_ > kTimeLimit) {
        std::cerr << "mergelings: the window tour did not end within five minutes\n";
        return 1;
    }
    engine::Scene* scene = e.scene();
    if (!scene) return std::nullopt;
    if (!clicked_) {
        // Gives the first scene ten frames before looking for its button, as a button not found
        // ends the tour at once.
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
        // No steps yet means that the home screen is not settled. Frames with another scene or
        // with the fader still there are not counted, and the picture is taken on the sixtieth
        // that is.
        if (scene->name() != "Home" || scene->Find("ScreenFader")) return std::nullopt;
        if (++homeFrames_ < kHomeSettleFrames) return std::nullopt;
        if (auto failed = Shoot(file_, std::nullopt)) return failed;
        // Planned only now because PlanBoard and PlanPanels read the places and panels of the home
        // scene. It fills steps_, so this branch is not entered again.
        PlanTour(e);
        return std::nullopt;
    }

    // waiting_ below 0 means that the next step has yet to act, above 0 that the present one is
    // settling, and 0 that it is ready for its picture.
    if (waiting_ < 0) {
        if (next_ == steps_.size()) {
            // Errors the game logged along the way are handed over for the reader of the output to
            // judge; they do not change the exit code.
            for (const std::string& line : engine::TakeLoggedErrors())
                std::cout << "log-error " << line << "\n";
            std::cout.flush();
            return 0;
        }
        // Asked again on each frame until it holds, with no limit but the tour's own. The action
        // then runs once, and a false from it is not tried again.
        if (steps_[next_].until && !steps_[next_].until(e)) return std::nullopt;
        if (!steps_[next_].act(e)) {
            std::cerr << "mergelings: the window tour could not " << steps_[next_].what << "\n";
            return 1;
        }
        waiting_ = steps_[next_].settle;
    }
    // The frame that acted counts as the first of the settling ones. A settle of 0 skips this and
    // finishes the step in the same call, so its picture is of the frame drawn before the action.
    if (waiting_ > 0) {
        --waiting_;
        return std::nullopt;
    }
    // Moves on before the picture is taken, so a step without one is finished here too. The next
    // step acts on the next frame at the earliest.
    const Step& step = steps_[next_++];
    waiting_ = -1;
    if (step.shot.empty()) return std::nullopt;
    const std::string file = ShotFile(step.shot);
    if (auto failed = Shoot(file, step.region ? step.region(e) : std::nullopt)) return failed;
    if (!step.panel.empty()) ReportWidgets(e, step.panel);
    std::cout.flush();
    return std::nullopt;
}

}  // namespace window_tour
