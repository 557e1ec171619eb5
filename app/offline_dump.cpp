/*
 * A callback registered with the runner looks up the home controller and its offer again at each
 * dump, so nothing is held between dumps.
 */
#include "app/offline_dump.hpp"

#include <nlohmann/json.hpp>

#include "app/scenario_runner.hpp"
#include "game/panels/offline_earning.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"

namespace app {

void AddOfflineDumpMember(ScenarioRunner& runner) {
    runner.AddDumpMember([](ScenarioRunner& r, nlohmann::json& j, bool) {
        const game::HomeController* home = r.running() ? game::HomeController::instance : nullptr;
        const game::OfflineEarning* offer = home ? home->offlineEarning : nullptr;
        // A non-null offer implies a non-null home, so testing offer first is what allows the home
        // members to be read.
        const bool shown = offer && home->offEarning && home->offEarning->IsShown() && offer->HasOffer();
        j["offline"] = shown ? nlohmann::json(offer->valueTxt->Text()) : nlohmann::json();
    });
}

}  // namespace app
