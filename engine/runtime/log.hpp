#pragma once
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace engine {

// The engine log: the game's diagnostics. Everything logs through this one spdlog logger, which
// also remembers error lines so the scenario runner can report them.
spdlog::logger& Log();

// Error (and worse) lines logged since the last call, oldest first.
std::vector<std::string> TakeLoggedErrors();

// Quiet or chatty: "off", "error", "warn", "info", "debug". Defaults to "info", or MERGELINGS_LOG.
void SetLogLevel(const std::string& level);

}  // namespace engine
