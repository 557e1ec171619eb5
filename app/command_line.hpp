#pragma once
#include <string>
#include <vector>

namespace app {

// `mergelings [--headless --script FILE [--save-dir DIR] [--seed N] [--dump FILE] [--fresh]]`
// and the designer tools (`--check-data`, `--export-sprites`). Returns the exit status.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace app
