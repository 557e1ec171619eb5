#include "app/board_commands.hpp"
#include "app/scenario_runner.hpp"

namespace app {

// Each part of the game adds its scenario commands and dump members here.
void RegisterGameCommands(ScenarioRunner& runner) {
    AddBoardCommands(runner);
}

}  // namespace app
