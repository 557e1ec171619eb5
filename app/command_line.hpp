#pragma once
#include <string>
#include <vector>

namespace app {

// `mergelings [--save-dir DIR] [--seed N] [--dev]` (a window),
// `mergelings --headless --script FILE [--save-dir DIR] [--seed N] [--dump FILE] [--fresh]` and the
// designer tools (`--check-data [DIR]`, `--export-sprites DIR`). A line that mixes them, misses a
// value or gives an option where a value belongs is refused whole with status 2. Returns the exit
// status.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace app
