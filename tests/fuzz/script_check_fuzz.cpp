// The check a scenario script passes before the game starts: whatever the text, it either lets the
// script run or names the line that is wrong, in one line, and never throws or crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scenario_runner.hpp"
#include "engine/runtime/log.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const app::ScenarioRunner* runner = [] {
        engine::SetLogLevel("off");
        return new app::ScenarioRunner(app::RunnerOptions{});
    }();
    const std::string problem = runner->CheckText(std::string(fuzz::AsText(data, size)));
    if (!problem.empty() && (!fuzz::OneLine(problem) || problem.rfind("line ", 0) != 0))
        fuzz::Fail("a script problem names its line in one line", problem);
    return 0;
}
