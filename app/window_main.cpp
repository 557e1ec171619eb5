#include "app/window_main.hpp"

#include <iostream>

#include "app/scenario_runner.hpp"

namespace app {

// Until the window lands, playing means watching a short demo round headless.
int RunWindow(const WindowOptions& options) {
    RunnerOptions o;
    o.script = "<demo>";
    o.saveDir = options.saveDir;
    o.seed = options.seed;
    ScenarioRunner runner(o);
    return runner.RunText("wait 5\ndump\n");
}

}  // namespace app
