/*
 * Adds two members to the runner's state dump, `boost` and `exchange`, read from the live home
 * controller and its dialogs. Each callback writes its key on every call, with null standing for a
 * part that cannot be read. Neither looks at the `consume` flag or keeps state between calls, so
 * an `expect` and a real `dump` read them alike.
 */
#include "app/speed_dump.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/scenario_runner.hpp"
#include "engine/runtime/input_field.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "game/panels/exchange_speed_dialog.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/speed_button.hpp"
#include "game/panels/speed_x2_dialog.hpp"
#include "game/scenes/home_controller.hpp"

namespace app {

void AddSpeedDumpMembers(ScenarioRunner& runner) {
    runner.AddDumpMember([](ScenarioRunner& r, nlohmann::json& j, bool) {
        if (!r.running() || !game::HomeController::instance) {
            j["boost"] = nlohmann::json();
            return;
        }
        const game::HomeController* home = game::HomeController::instance;
        const float left = game::SpeedX2Dialog::TimeLeft();
        // Rounded as a double to three decimals, so 12.34567 is dumped as 12.346; the text is made
        // from the unrounded value.
        nlohmann::json boost = {{"left", std::round(static_cast<double>(left) * 1e3) / 1e3},
                                {"text", game::SpeedX2Dialog::TimeText(left)}};
        // What the home screen's x2 button shows, and the panel's bar while the panel is open.
        const engine::Scene* scene = home->scene();
        const engine::GameObject* o =
            scene ? scene->Find(std::string(game::kButtonPrefix) + "speed") : nullptr;
        const auto* button = o ? o->GetComponent<game::SpeedButton>() : nullptr;
        // A missing scene, button or label gives an empty text here, not null.
        boost["button"] = button && button->speedTimeTxt ? button->speedTimeTxt->text : "";
        const auto* dialog = home->speedX2Dialog && home->speedX2Dialog->IsShown()
                                 ? home->speedX2Dialog->GetComponent<game::SpeedX2Dialog>()
                                 : nullptr;
        // Null means the panel is closed or has no bar, which keeps it apart from a bar of width
        // 0. Four decimals are kept: 0.33333 becomes 0.3333.
        boost["bar"] =
            dialog && dialog->progress
                ? nlohmann::json(std::round(static_cast<double>(dialog->progress->size.x) * 1e4) / 1e4)
                : nlohmann::json();
        j["boost"] = std::move(boost);
    });
    runner.AddDumpMember([](ScenarioRunner& r, nlohmann::json& j, bool) {
        // A null at any step carries through to `dialog`, so one test below covers them all.
        const game::HomeController* home = r.running() ? game::HomeController::instance : nullptr;
        const auto* dialog = home && home->exchangeDialog && home->exchangeDialog->IsShown()
                                 ? home->exchangeDialog->GetComponent<game::ExchangeSpeedDialog>()
                                 : nullptr;
        j["exchange"] = dialog ? nlohmann::json{{"field", dialog->amountInput->text()},
                                                {"cost", dialog->valueTxt->text},
                                                {"rate", dialog->conversionRateTxt->text}}
                               : nlohmann::json();
    });
}

}  // namespace app
