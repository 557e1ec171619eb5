#pragma once

namespace app {

class ScenarioRunner;

// The state dump's battle: "slots", "earning_per_sec", "boss", "flyers" and "laps".
void AddBattleDumpMembers(ScenarioRunner& runner);

}  // namespace app
