#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "economy/config_rows.hpp"

struct GameConfigFile;

// The designers' check of the balancing tables (mergelings --check-data [DIR]): loads and checks the
// tables of dataDir/tables and the configuration record dataDir/game_config.json (or the tables of
// dataDir itself when it holds them, with its game_config.json if it has one; the shipped data
// when empty).
// Returns 0 after a one-line "data OK ..." summary on out, or 2 after one message per problem on err.
int RunCheckData(const std::string& dataDir, std::ostream& out, std::ostream& err);

// The ruby shop promises GameConfig.rewardedVideoAmount rubies for a video, which credits the
// constants' adrewardgem: the message (at the table's cell) when the two differ. The data check and
// the game's start both refuse such data. `dir` holds game_config.json, `tablesDir` the tables.
std::optional<std::string> RewardDisagreement(const std::vector<ConstantConfigData>& constants,
                                              const GameConfigFile& config, const std::filesystem::path& dir,
                                              const std::filesystem::path& tablesDir);
