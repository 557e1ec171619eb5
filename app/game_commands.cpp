#include <cmath>

#include "app/advert_commands.hpp"
#include "app/battle_dump.hpp"
#include "app/board_commands.hpp"
#include "app/dump_journal.hpp"
#include "app/offline_dump.hpp"
#include "app/progress_dump.hpp"
#include "app/scenario_runner.hpp"
#include "app/speed_dump.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/toast.hpp"

namespace app {
namespace {

constexpr std::size_t kToastsKept = 256;

// "toasts": the toasts that appeared since the last dump, in order, with the game time of each.
nlohmann::json ToastEntry(const Toast::Shown& s) {
    return {{"text", s.text}, {"time", std::round(s.time * 1e6) / 1e6}};
}

// "dialogs": the framework's dialog stack by kind, the top last.
void DumpDialogs(ScenarioRunner&, nlohmann::json& j, bool) {
    nlohmann::json list = nlohmann::json::array();
    if (DialogController::instance)
        for (DialogType t : DialogController::instance->StackTypes()) list.push_back(DialogTypeName(t));
    j["dialogs"] = list;
}

}  // namespace

// Each part of the game adds its scenario commands and dump members here.
void RegisterGameCommands(ScenarioRunner& runner) {
    AddJournalMember(runner, "toasts", Toast::onShown, kToastsKept, ToastEntry);
    runner.AddDumpMember(DumpDialogs);
    AddProgressDumpMembers(runner);
    AddBoardCommands(runner);
    AddBattleDumpMembers(runner);
    AddAdvertCommands(runner);
    AddOfflineDumpMember(runner);
    AddSpeedDumpMembers(runner);
}

}  // namespace app
