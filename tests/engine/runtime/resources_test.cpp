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

}  // namespace
