/*
 * Plays a scenario's board commands as a finger would, and reports the board and the panels on
 * show in the dump. Each command has a check, which judges the words without the session, and a
 * run step, which looks up the live objects, turns their positions into screen points and queues
 * pointer events frame by frame. A missing place, monster or button therefore comes out in the run
 * step, as a ScenarioError. The run steps dereference parsed indexes without a test, so they count
 * on their checks having passed.
 */
#include "app/board_commands.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/game_session.hpp"
#include "app/scenario_runner.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/shop_dialog.hpp"
#include "game/panels/tab_behaviour.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_layout.hpp"
#include "game/scenes/home_panels.hpp"

namespace app {
namespace {

using Args = ScenarioRunner::Args;

// "shop-buy-T" for the row of tier T, "airline-buy-I" for airline row I (from 0).
bool IsShopRowName(const std::string& name) {
    // Gives the number only if the name is the prefix and then digits to its very end:
    // `shop-buy-12` gives 12, while `shop-buy-` and `shop-buy-12x` give nothing. A minus sign does
    // parse, so the callers below still test the range.
    const auto numberAfter = [&](std::string_view prefix) -> std::optional<int> {
        if (name.rfind(prefix, 0) != 0) return std::nullopt;
        int v = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || end != last || first == last) return std::nullopt;
        return v;
    };
    // The tables are not read before the game starts: a row they lack is found missing then.
    if (auto t = numberAfter("shop-buy-")) return *t >= 1;
    if (auto i = numberAfter("airline-buy-")) return *i >= 0;
    return false;
}

// The home screen's buttons `click` knows: the buy and settings buttons, and each panel's button on
// the bar, exit button ("shop-close"), tabs ("career-tab-stats") and content buttons, as the panel
// table has them.
bool IsButtonName(const std::string& name) {
    if (IsShopRowName(name)) return true;
    if (name == game::HomeButtons::kBuy || name == game::HomeButtons::kSettings) return true;
    // The bar button counts only for a panel that has one; the exit button, tabs and content
    // buttons are tried for every panel.
    for (const game::HomePanel& panel : game::HomePanels()) {
        if (panel.button && panel.plan.name == name) return true;
        if (game::Panel::ExitButtonName(panel.plan) == name) return true;
        for (const game::PanelTab& tab : panel.plan.tabs)
            if (game::TabBehaviour::ButtonName(panel.plan.name, tab) == name) return true;
        if (std::find(panel.contentButtons.begin(), panel.contentButtons.end(), name) !=
            panel.contentButtons.end())
            return true;
    }
    return false;
}

constexpr int kDragSteps = 6;  // frames of movement between the press and the release

// Reads a whole word as a place index from 0 up. An empty word, trailing characters, a number too
// big for int and a negative one such as `-1` all give nothing. Whether the board has such a place
// is for PlaceAt to find out.
std::optional<int> Index(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// Run steps reach the home scene through here, so that a command given while another scene is up
// ends in a ScenarioError and not in a null dereference.
game::HomeController& Home(ScenarioRunner& r) {
    r.session();
    if (!game::HomeController::instance) throw ScenarioError("the home scene is not running");
    return *game::HomeController::instance;
}

game::ParkingPlace& PlaceAt(game::HomeController& home, int index) {
    game::ParkingPlace* place = home.parkingManager->GetPlace(index);
    if (!place)
        throw ScenarioError("there is no place " + std::to_string(index) + " (the board has " +
                            std::to_string(home.parkingManager->places.size()) + ")");
    return *place;
}

// Pointer events are queued in screen coordinates, while board objects have world positions.
engine::Vec2 Screen(ScenarioRunner& r, engine::Vec3 world) {
    return r.session().engine().camera().WorldToScreen(world);
}

// What a finger does: down on `from`, along to `to` over a few frames, up at `to`.
void Drag(ScenarioRunner& r, engine::Vec2 from, engine::Vec2 to) {
    auto& in = r.session().engine().input();
    in.QueuePointerDown(from);
    r.AdvanceFrames(1);
    // Any frame may end the game, so `running` is tested before each step and the session is
    // fetched anew instead of keeping `in`. With 6 steps t goes 1/6, 2/6 and on to 1, so the last
    // move already lies on `to` before the release; a full drag takes 8 frames.
    for (int i = 1; i <= kDragSteps && r.running(); ++i) {
        const float t = static_cast<float>(i) / kDragSteps;
        r.session().engine().input().QueuePointerMove(from + (to - from) * t);
        r.AdvanceFrames(1);
    }
    if (!r.running()) return;
    r.session().engine().input().QueuePointerUp(to);
    r.AdvanceFrames(1);
}

// The press and the release get a frame each, so the game sees the pointer down before it goes up.
// If the first frame ends the game, the release is dropped.
void Tap(ScenarioRunner& r, engine::Vec2 at) {
    auto& in = r.session().engine().input();
    in.QueuePointerDown(at);
    r.AdvanceFrames(1);
    if (!r.running()) return;
    r.session().engine().input().QueuePointerUp(at);
    r.AdvanceFrames(1);
}

std::optional<std::string> CheckDrag(const Args& a) {
    if (!Index(a[0])) return "'" + a[0] + "' is not a place index";
    // The two words are compared first because Index would refuse them.
    if (a[1] != "battle" && a[1] != "bin" && !Index(a[1]))
        return "'" + a[1] + "' is neither a place index nor battle nor bin";
    return std::nullopt;
}

void RunDrag(ScenarioRunner& r, const Args& a) {
    game::HomeController& home = Home(r);
    const int from = *Index(a[0]);
    game::Plane* plane = PlaceAt(home, from).GetPlane();
    if (!plane) throw ScenarioError("place " + std::to_string(from) + " holds no monster");
    engine::Vec3 target;
    if (a[1] == "battle")
        target = home.slotManager->transform().position();
    else if (a[1] == "bin")
        target = home.deleteBin->transform.position();
    else
        target = PlaceAt(home, *Index(a[1])).transform().position();
    // Both screen points are worked out before the press, so the drag goes to where the target
    // stood then, even if it moves or the camera changes during the drag.
    Drag(r, Screen(r, plane->transform().position()), Screen(r, target));
}

void RunTapPlace(ScenarioRunner& r, const Args& a) {
    game::ParkingPlace& place = PlaceAt(Home(r), *Index(a[0]));
    // The tap aims at what stands on the place: its monster, else its gift box, else the place
    // itself. An empty place can thus be tapped too.
    engine::Vec3 at = place.transform().position();
    if (game::Plane* plane = place.GetPlane())
        at = plane->transform().position();
    else if (game::GiftBox* box = place.GetBox())
        at = box->transform().position();
    Tap(r, Screen(r, at));
}

std::optional<std::string> CheckButton(const Args& a) {
    if (IsButtonName(a[0])) return std::nullopt;
    return "unknown button '" + a[0] + "'";
}

void RunClick(ScenarioRunner& r, const Args& a) {
    engine::Scene* scene = r.session().engine().scene();
    engine::GameObject* o = scene ? scene->Find(game::kButtonPrefix + a[0]) : nullptr;
    auto* button = o ? o->GetComponent<engine::UIButton>() : nullptr;
    if (IsShopRowName(a[0])) {
        // A row's button may lie out of the list's view: the list scrolls to it first, as a
        // player would, but only while the shop is open.
        game::HomeController* home = game::HomeController::instance;
        // For a shop row the button found by name above is always replaced, by null too when the
        // shop is missing or closed, so that a row out of reach is refused below.
        auto* shop = home && home->shop ? home->shop->GetComponent<game::ShopDialog>() : nullptr;
        button = shop && shop->IsOpen() ? shop->RevealBuyButton(a[0]) : nullptr;
    }
    const engine::Vec2 screen = r.session().engine().camera().screenSize;
    // The null test has to come first, as the others read the button. A disabled button, or one
    // under an inactive parent, is refused like a missing one.
    if (!button || !button->enabled() || !button->gameObject()->activeInHierarchy())
        throw ScenarioError("the button '" + a[0] + "' is not on screen");
    // Read after the list has scrolled, so that the rectangle is the one the tap will meet.
    const engine::Rect rect = button->CanvasRect();
    const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
    // The centre decides, as that is where the tap lands: on a screen 720 wide, a button at x 700
    // with width 100 has its centre at 750 and is refused, although its left edge shows.
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
        throw ScenarioError("the button '" + a[0] + "' is not on screen");
    Tap(r, centre);
}

double Rounded(float v) {
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

// At its spot on its place: neither held up by a press nor on its way there.
bool Standing(const game::Plane& plane, const game::ParkingPlace& place) {
    // The position is local to the parent, so it means something only together with the parent
    // test. A standing monster has x 0 and y equal to its half height, within 0.001: with a half
    // height of 0.5, a y of 0.5004 passes and 0.502 does not.
    const engine::Vec3 at = plane.transform().localPosition;
    return plane.gameObject()->parent() == place.gameObject() && std::abs(at.x) < 1e-3f &&
           std::abs(at.y - plane.halfHeight) < 1e-3f;
}

void DumpBoard(ScenarioRunner& r, nlohmann::json& j, bool) {
    nlohmann::json board = nlohmann::json::array();
    game::HomeController* home = r.running() ? game::HomeController::instance : nullptr;
    if (home && home->parkingManager) {
        for (game::ParkingPlace* place : home->parkingManager->places) {
            const engine::Vec3 p = place->transform().position();
            nlohmann::json e = {{"index", place->GetPlaceIndex()}, {"x", Rounded(p.x)}, {"y", Rounded(p.y)}};
            // The monster is asked for first, so an entry never has both `monster` and `box`. An
            // empty place keeps just its index and position.
            if (game::Plane* plane = place->GetPlane()) {
                e["monster"] = plane->monsterId;
                e["tier"] = plane->tier;
                e["flying"] = plane->flying;
                e["standing"] = Standing(*plane, *place);
            } else if (game::GiftBox* box = place->GetBox()) {
                e["box"] = box->planeIndex;
                e["opened"] = box->opened;
            }
            board.push_back(std::move(e));
        }
    }
    j["board"] = std::move(board);
}

// The text the board is saved as right now (null until the home scene has restored its board).
void DumpBoardText(ScenarioRunner& r, nlohmann::json& j, bool) {
    game::HomeController* home = r.running() ? game::HomeController::instance : nullptr;
    // Both a missing home scene and a board that cannot be collected yet end as null here, unlike
    // "board", which is then an empty or partial list.
    const auto board = home ? home->CollectBoard() : std::nullopt;
    j["board_text"] = board ? nlohmann::json(board->ToJson()) : nlohmann::json();
}

// The scene's panels that are shown (a closing one no longer is), by the names scripts know them by.
void DumpPanels(ScenarioRunner& r, nlohmann::json& j, bool) {
    // Stays an empty list, not null, when there is no game or no scene.
    nlohmann::json panels = nlohmann::json::array();
    engine::Scene* scene = r.running() ? r.session().engine().scene() : nullptr;
    if (scene)
        for (const game::Panel* panel : game::Panel::All(*scene))
            if (panel->IsShown()) panels.push_back(panel->panelName);
    j["panels"] = std::move(panels);
}

}  // namespace

void AddBoardCommands(ScenarioRunner& runner) {
    runner.AddCommand("drag-place",
                      {2, 2, "drag-place I J | drag-place I battle | drag-place I bin", CheckDrag, RunDrag});
    runner.AddCommand("tap-place", {1, 1, "tap-place I",
                                    [](const Args& a) -> std::optional<std::string> {
                                        // Only the form of the index is judged here; a well-formed
                                        // index beyond the board fails when the command runs.
                                        if (!Index(a[0])) return "'" + a[0] + "' is not a place index";
                                        return std::nullopt;
                                    },
                                    RunTapPlace});
    runner.AddCommand("click", {1, 1, "click NAME", CheckButton, RunClick});
    runner.AddDumpMember(DumpBoard);
    runner.AddDumpMember(DumpBoardText);
    runner.AddDumpMember(DumpPanels);
}

}  // namespace app
