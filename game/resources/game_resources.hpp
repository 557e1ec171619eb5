#pragma once
#include <string>

#include "engine/runtime/resources.hpp"
#include "game/art/art_catalog.hpp"

class GameConfigs;

namespace game {

// What the art generator must know about the tables: every monster with its tier, the number of
// tiers and of airline levels.
ArtCatalog MakeArtCatalog(const GameConfigs& configs);

// Installs the game's generated pictures and sounds into the engine's resources; a PNG under
// `overrideFolder` with the same path wins over a generated picture. Without sound samples (headless
// runs) clips keep their names and are recorded, but no audio is made.
void InstallGameResources(engine::Resources& resources, const GameConfigs& configs,
                          const std::string& overrideFolder, bool soundSamples);

}  // namespace game
