#include "game/resources/game_resources.hpp"

#include <gtest/gtest.h>

#include <string>

#include "economy/game_configs.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/resources.hpp"
#include "game/art/game_sprites.hpp"

namespace {

// A run that draws nothing lays out its screens, hit areas and dump from described pictures: each
// must be exactly as big, in pixels and in the world, and pivoted where the painted one is.
TEST(GameResources, DescribedPicturesMatchThePaintedOnes) {
    const GameConfigs configs;
    ASSERT_TRUE(configs.IsLoaded());
    engine::Resources painted, described;
    game::ResourceOptions options;
    options.sounds = game::SoundSamples::None;
    game::InstallGameResources(painted, configs, options);
    options.paintPictures = false;
    game::InstallGameResources(described, configs, options);
    for (engine::Resources* r : {&painted, &described}) {
        r->SetPixelsPerUnit("Slots/", 355);
        r->SetPixelsPerUnit("Boss/", 120);
    }
    engine::TakeLoggedErrors();
    const auto paths = ListGameSpritePaths(game::MakeArtCatalog(configs));
    ASSERT_GT(paths.size(), 60u);
    for (const std::string& path : paths) {
        const auto p = painted.LoadSprite(path), d = described.LoadSprite(path);
        ASSERT_TRUE(p->image) << path;
        EXPECT_FALSE(d->image) << path << " was painted for a run that draws nothing";
        EXPECT_EQ(d->size.width, p->image->width) << path;
        EXPECT_EQ(d->size.height, p->image->height) << path;
        EXPECT_EQ(d->worldSize(), p->worldSize()) << path;
        EXPECT_EQ(d->pivot, p->pivot) << path;
        EXPECT_EQ(d->pixelsPerUnit, p->pixelsPerUnit) << path;
    }
    EXPECT_TRUE(engine::TakeLoggedErrors().empty()) << "a listed picture was neither painted nor described";
}

}  // namespace
