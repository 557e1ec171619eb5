#pragma once
// Where a player's finger goes on the screen of a game that a test plays headless, in canvas pixels,
// so that tests that tap and drag as a player does follow the layout wherever it moves.
#include <string>

#include "app/scenario_runner.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"

namespace testing_support {

// The middle of the button of this object's name in the running scene.
inline engine::Vec2 ButtonCentre(app::ScenarioRunner& r, const std::string& name) {
    engine::Scene* scene = r.session().engine().scene();
    engine::GameObject* o = scene ? scene->Find(name) : nullptr;
    auto* button = o ? o->GetComponent<engine::UIButton>() : nullptr;
    if (!button) throw app::ScenarioError("no button " + name);
    const engine::Rect box = button->CanvasRect();
    return {box.x + box.w / 2, box.y + box.h / 2};
}

// The monster standing on place `i` of the home screen.
inline engine::Vec2 MonsterOnScreen(app::ScenarioRunner& r, int i) {
    game::HomeController& home = *game::HomeController::instance;
    game::ParkingPlace* place = home.parkingManager->GetPlace(i);
    game::Plane* plane = place ? place->GetPlane() : nullptr;
    if (!plane) throw app::ScenarioError("no monster on place " + std::to_string(i));
    return r.session().engine().camera().WorldToScreen(plane->transform().position());
}

}  // namespace testing_support
