/*
 * Checks the points of the monsters' road twice: first as plain geometry, for start, direction,
 * extent and even spacing, then against the painted road picture. The second test turns road units
 * into pixels with the layout's own scale, so a change to the path or to the picture alone shows
 * up here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/paint/image.hpp"
#include "engine/paint/paint_shape.hpp"
#include "game/art/art_catalog.hpp"
#include "game/art/game_sprites.hpp"
#include "game/art/road_layout.hpp"

namespace {

float Dist(engine::paint::Vec2 a, engine::paint::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(RoadLayout, PathStartsAtTheStartLineAndRunsAnticlockwiseEvenly) {
    const auto pts = RoadPathPoints(200);
    ASSERT_EQ(pts.size(), 200u);
    EXPECT_NEAR(pts[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(pts[0].y, -RoadLayout::kHalfLoopY, 1e-5f);
    EXPECT_GT(pts[1].x, pts[0].x);            // rightwards along the bottom first
    EXPECT_GT(pts[50].y, pts[0].y);           // then up the right side
    EXPECT_LT(pts[100].x * pts[0].x, 1e-3f);  // halfway round: top middle
    EXPECT_NEAR(pts[100].y, RoadLayout::kHalfLoopY, 1e-3f);
    // The first gap is the yardstick for the rest. The modulo also measures the gap from point 199
    // back to point 0, so the loop closes without a seam.
    const float step = Dist(pts[0], pts[1]);
    for (size_t i = 0; i < pts.size(); ++i) {
        const float d = Dist(pts[i], pts[(i + 1) % pts.size()]);
        EXPECT_NEAR(d, step, step * 0.02f) << "uneven spacing after point " << i;
        EXPECT_LE(std::fabs(pts[i].x), RoadLayout::kHalfLoopX + 1e-4f);
        EXPECT_LE(std::fabs(pts[i].y), RoadLayout::kHalfLoopY + 1e-4f);
    }
    EXPECT_TRUE(RoadPathPoints(0).empty());
}

TEST(RoadLayout, ThePathRunsOnThePaintedLane) {
    const auto road = GenerateGameSprite("World/road", ArtCatalog{});
    ASSERT_TRUE(road.has_value());
    ASSERT_EQ(road->width, RoadLayout::kPictureWidth);
    ASSERT_EQ(road->height, RoadLayout::kPictureHeight);
    for (const engine::paint::Vec2& p : RoadPathPoints(64)) {
        const int x = int(road->width * 0.5f + p.x * RoadLayout::kPixelsPerUnit);
        // Road units grow upwards from the picture's centre while pixel rows count downwards,
        // hence the minus.
        const int y = int(road->height * 0.5f - p.y * RoadLayout::kPixelsPerUnit);
        EXPECT_EQ(road->pixel(x, y)[3], 255) << p.x << "," << p.y;
    }
    EXPECT_EQ(road->pixel(road->width / 2, road->height / 2)[3], 0);  // the boss's field inside stays open
}

}  // namespace
