#pragma once
#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The engine log: the game's diagnostics. Everything logs through this one spdlog logger, which
// also remembers error lines so the scenario runner can report them.
spdlog::logger& Log();

// Error (and worse) lines logged since the last call, oldest first. They are remembered however
// quiet the console is.
std::vector<std::string> TakeLoggedErrors();

// How chatty the console is: "off", "error", "warn", "info", "debug". Defaults to "info", or
// MERGELINGS_LOG.
void SetLogLevel(const std::string& level);

// Another destination that gets every line, debug ones included, for as long as it is attached
// (a test's capture). Attaching and detaching are safe while other threads log.
void AttachLogSink(std::shared_ptr<spdlog::sinks::sink> sink);
void DetachLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink);

}  // namespace engine
