#pragma once

namespace app {

class ScenarioRunner;

// The state dump's "boost" (the x2 speed boost's time left, as the game shows it) and "exchange"
// (the speed exchange's field and cost while its panel shows).
void AddSpeedDumpMembers(ScenarioRunner& runner);

}  // namespace app
