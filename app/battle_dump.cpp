/*
 * Writes the state of the running battle into a scenario's dump, reading it afresh from the home
 * controller at each dump. Laps take another path: they are hooked to a static member of the slot
 * manager, not to one battle object, and come through a journal. With no home scene or no slot
 * manager the battle's own members are still written, as null, so a reader finds the same keys.
 */
#include "app/battle_dump.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/dump_journal.hpp"
#include "app/scenario_runner.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"

namespace app {
namespace {

using json = nlohmann::json;

constexpr std::size_t kLapsKept = 4096;

// Widening to double before the rounding keeps float noise out of the dump: 0.1f becomes 0.1, not
// 0.10000000149, and 1.23456f becomes 1.2346.
double Rounded(float v) {
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

json Groups(const BigWholeNumber& n) {
    json groups = json::array();
    for (int32_t g : n.values) groups.push_back(g);
    return groups;
}

// Every flying copy on the road or on its way home, in the scene's order.
json Flyers(const engine::Scene& scene) {
    json list = json::array();
    for (const auto& o : scene.objects()) {
        // A destroyed object can still be in the scene's list, so it is passed over here.
        if (o->destroyed()) continue;
        const auto* copy = o->GetComponent<game::FlyPlane>();
        if (!copy) continue;
        const game::Plane* plane = copy->plane.get();
        const engine::Vec3 p = o->transform.position();
        // A copy whose plane is gone, or whose plane has no parking place, is listed with place -1
        // rather than left out.
        list.push_back({{"place", plane && plane->parkingPlace ? plane->parkingPlace->GetPlaceIndex() : -1},
                        {"x", Rounded(p.x)},
                        {"y", Rounded(p.y)},
                        {"returning", copy->returning}});
    }
    return list;
}

void DumpBattle(ScenarioRunner& r, json& j, bool) {
    // The instance pointer is looked at just while the game runs, and the slot manager may be null
    // even when there is a home.
    const game::HomeController* home = r.running() ? game::HomeController::instance : nullptr;
    const game::RunSlotManager* battle = home ? home->slotManager : nullptr;
    if (battle) {
        j["slots"] = {{"count", battle->listSlot.size()}, {"taken", battle->numRun}};
        j["earning_per_sec"] = {{"text", battle->earningPerSecTxt ? battle->earningPerSecTxt->text : ""},
                                {"groups", Groups(*battle->EarningPerSec())}};
        j["boss"] = {{"index", Quorlan::Utils::GetBossSpriteIndex()},
                     {"hits", battle->bossHitCount},
                     {"threshold", battle->bossHitThreshold},
                     {"replacing", battle->isReplacingBoss}};
        j["flyers"] = Flyers(*battle->scene());
    } else {
        for (const char* member : {"slots", "earning_per_sec", "boss", "flyers"}) j[member] = nullptr;
    }
}

// "laps": the laps paid since the last dump, those before a quit too.
json LapEntry(const game::RunSlotManager::PaidLap& lap) {
    return {{"place", lap.place}, {"coins", lap.coins.ToString()}};
}

}  // namespace

void AddBattleDumpMembers(ScenarioRunner& runner) {
    runner.AddDumpMember(DumpBattle);
    AddJournalMember(runner, "laps", game::RunSlotManager::onLapPaid, kLapsKept, LapEntry);
}

}  // namespace app
