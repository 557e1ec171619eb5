#pragma once

namespace app {

class ScenarioRunner;

// The board's scenario commands (`drag-place`, `tap-place`, `click`) and dump members ("board",
// "panels"); see docs/scenarios.md.
void AddBoardCommands(ScenarioRunner& runner);

}  // namespace app
