#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/paint/png_io.hpp"
#include "engine/runtime/resources.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// A picture override is taken up to its documented size; past it, or unreadable, the game's own
// picture is drawn instead, and a warning says why. A run that paints nothing (a describer
// installed) takes the same overrides and gives the rest the size their painted pictures have,
// without ever asking the generator.
class ResourcesOverride : public ::testing::TestWithParam<bool> {
  protected:
    ResourcesOverride() {
        resources.SetImageGenerator([this](std::string_view) {
            ++painted;
            return engine::Image(4, 4);
        });
        if (Describes())
            resources.SetImageDescriber([](std::string_view) { return engine::ImageSize{4, 4}; });
        resources.SetImageDecoder([](const std::vector<std::uint8_t>& b) { return engine::DecodePng(b); });
        resources.SetOverrideFolder(dir.Path().string());
    }
    ~ResourcesOverride() override {
        EXPECT_TRUE(!Describes() || painted == 0) << "a run that describes its pictures painted one";
    }
    bool Describes() const { return GetParam(); }
    int WidthOf(const std::string& path) {
        const auto sprite = resources.LoadSprite(path);
        EXPECT_TRUE(!sprite->image || sprite->image->width == sprite->size.width) << path;
        return sprite->size.width;
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    engine::Resources resources;
    int painted = 0;
};

TEST_P(ResourcesOverride, TakesAPictureWithinTheSize) {
    ASSERT_TRUE(engine::WritePng((dir / "small.png").string(), engine::Image(8, 8)));
    EXPECT_EQ(WidthOf("small"), 8);
    EXPECT_TRUE(resources.LoadSprite("small")->image) << "an override is drawn, so its pixels are kept";
    EXPECT_EQ(WidthOf("none"), 4);
    EXPECT_EQ(log.Count(spdlog::level::warn), 0);
}

TEST_P(ResourcesOverride, DrawsItsOwnForAHugeOrUnreadableOne) {
    // Only the header of a 16384-pixel square: refused before a pixel is decoded.
    const unsigned char header[] = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                    'R',  0,   0,   0x40, 0,    0,    0,    0x40, 0, 8, 6, 0,  0,   0};
    std::ofstream(dir / "huge.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);
    std::filesystem::create_directories(dir / "folder.png");
    std::ofstream(dir / "text.png") << "not a picture";
    EXPECT_EQ(WidthOf("huge"), 4);
    EXPECT_EQ(WidthOf("folder"), 4);
    EXPECT_EQ(WidthOf("text"), 4);
    EXPECT_EQ(log.Count(spdlog::level::warn), 3);
}

INSTANTIATE_TEST_SUITE_P(PaintedOrDescribed, ResourcesOverride, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Described" : "Painted"; });

}  // namespace
