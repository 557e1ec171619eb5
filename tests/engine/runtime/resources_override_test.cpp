#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/paint/png_io.hpp"
#include "engine/runtime/resources.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// A picture override is taken up to its documented size; past it, or unreadable, the game's own
// picture is drawn instead, and a warning says why.
class ResourcesOverride : public ::testing::Test {
  protected:
    ResourcesOverride() {
        resources.SetImageGenerator([](std::string_view) { return engine::Image(4, 4); });
        resources.SetImageDecoder([](const std::vector<std::uint8_t>& b) { return engine::DecodePng(b); });
        resources.SetOverrideFolder(dir.Path().string());
    }
    int WidthOf(const std::string& path) { return resources.LoadSprite(path)->image->width; }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    engine::Resources resources;
};

TEST_F(ResourcesOverride, TakesAPictureWithinTheSize) {
    ASSERT_TRUE(engine::WritePng((dir / "small.png").string(), engine::Image(8, 8)));
    EXPECT_EQ(WidthOf("small"), 8);
    EXPECT_EQ(WidthOf("none"), 4);
    EXPECT_EQ(log.Count(spdlog::level::warn), 0);
}

TEST_F(ResourcesOverride, DrawsItsOwnForAHugeOrUnreadableOne) {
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

}  // namespace
