#pragma once

namespace app {

class ScenarioRunner;

// The state dump's "offline": the amount the offline earnings panel offers now, as it shows it, or
// null while the panel is not shown.
void AddOfflineDumpMember(ScenarioRunner& runner);

}  // namespace app
