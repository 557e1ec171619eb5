#pragma once

namespace app {

class ScenarioRunner;

// The advert network's commands (`ads fill|nofill|load S|finish|close`) and the dump's "ads" and
// "events".
void AddAdvertCommands(ScenarioRunner& runner);

}  // namespace app
