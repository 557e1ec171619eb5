#pragma once

#include <cstddef>

#include "economy/config_error.hpp"
#include "economy/config_loader.hpp"
#include "economy/config_rows.hpp"

// Checks that the rows make a playable game: tiers 1..n in order with a monster each, unique monster
// ids with monster 10 of tier 1 (the first-run guide sells it), level rewards from level 2 on, enough
// airline rows for the shop, a constants row, amounts in the range the big numbers handle, earnings
// whose float products stay below 2^31, and prices, airline rates and the offline percentage in the
// ranges the game plays right (docs/balance.md). Tables that could not be read are skipped.
void ValidateConfigTables(const ConfigTables& tables, const ConfigSources& sources, size_t airlineColorCount,
                          ConfigResult& result);
