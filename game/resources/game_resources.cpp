#include "game/resources/game_resources.hpp"

#include <algorithm>
#include <string_view>

#include "economy/config_rows.hpp"
#include "economy/game_configs.hpp"
#include "engine/paint/image.hpp"
#include "engine/paint/png_io.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "game/art/game_sprites.hpp"
#include "game/audio/game_sounds.hpp"

namespace game {

ArtCatalog MakeArtCatalog(const GameConfigs& configs) {
    ArtCatalog catalog;
    for (const auto& [tier, monsters] : configs.tierToMonsterData)
        for (const auto& m : monsters) catalog.monsters.push_back({m.id, tier});
    catalog.tierCount = std::max(1, configs.MaxTier());
    // Each upgrade row raises the airline level by one, from level 1.
    catalog.airlineLevels = static_cast<int>(configs.shopAirlineLvConfig.dataArray.size()) + 1;
    return catalog;
}

void InstallGameResources(engine::Resources& resources, const GameConfigs& configs,
                          const std::string& overrideFolder, bool soundSamples) {
    resources.SetImageGenerator(
        [catalog = MakeArtCatalog(configs)](std::string_view path) { return GenerateGameSprite(path, catalog); });
    resources.SetImageFileLoader([](const std::string& file) { return engine::ReadPng(file); });
    resources.SetOverrideFolder(overrideFolder);
    resources.SetSoundGenerator([](std::string_view name) { return GenerateGameSound(name); });
    resources.SetSoundSamplesEnabled(soundSamples);
}

}  // namespace game
