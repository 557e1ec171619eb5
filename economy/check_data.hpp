#pragma once

#include <ostream>
#include <string>

// The designers' check of the balancing tables (mergelings --check-data [DIR]): loads and checks the
// tables of dataDir/tables and the configuration record dataDir/game_config.json (or the tables of
// dataDir itself when it holds them, with its game_config.json if it has one; the shipped data
// when empty).
// Returns 0 after a one-line "data OK ..." summary on out, or 2 after one message per problem on err.
int RunCheckData(const std::string& dataDir, std::ostream& out, std::ostream& err);
