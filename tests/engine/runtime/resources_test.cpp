#include "engine/runtime/resources.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/paint/image.hpp"
#include "engine/runtime/log.hpp"

namespace {

// A picture nobody makes still draws (the stand-in), and says so as an error: the scenarios'
// "log_errors" and the window test read errors, and a player would see the stand-in.
TEST(ResourcesTest, AMissingPictureIsAStandInAndALoggedError) {
    engine::Resources res;
    res.SetImageGenerator([](std::string_view path) -> std::optional<engine::Image> {
        if (path != "UI/made") return std::nullopt;
        return engine::Image(4, 4);
    });
    engine::TakeLoggedErrors();
    ASSERT_TRUE(res.LoadSprite("UI/made")->image);
    EXPECT_TRUE(engine::TakeLoggedErrors().empty());
    const auto missing = res.LoadSprite("UI/sound_on");
    ASSERT_TRUE(missing->image);
    EXPECT_GT(missing->image->width, 0);
    const std::vector<std::string> errors = engine::TakeLoggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UI/sound_on"), std::string::npos) << errors[0];
    res.LoadSprite("UI/sound_on");  // cached: said once
    EXPECT_TRUE(engine::TakeLoggedErrors().empty());
}

// A run that shows nothing knows its pictures by their size alone: in the world as a painted one
// of that size would be, and an unknown one is the stand-in, said as an error, as when painting.
TEST(ResourcesTest, ADescribedPictureHasItsSizeAndNoPixels) {
    engine::Resources res;
    res.SetPixelsPerUnit("Boss/", 64);
    res.SetImageDescriber([](std::string_view path) -> std::optional<engine::ImageSize> {
        if (path == "Boss/1") return engine::ImageSize{128, 64};
        if (path == "UI/flat") return engine::ImageSize{16, 0};
        return std::nullopt;
    });
    engine::TakeLoggedErrors();
    const auto boss = res.LoadSprite("Boss/1");
    EXPECT_FALSE(boss->image);
    EXPECT_EQ(boss->worldSize(), engine::Vec2(2, 1));
    EXPECT_EQ(boss->pivot, engine::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(engine::TakeLoggedErrors().empty());
    for (const char* none : {"UI/gone", "UI/flat"}) {
        const auto standIn = res.LoadSprite(none);
        ASSERT_TRUE(standIn->image) << none;
        EXPECT_EQ(standIn->size.width, standIn->image->width) << none;
        EXPECT_EQ(engine::TakeLoggedErrors().size(), 1u) << none;
    }
}

}  // namespace
