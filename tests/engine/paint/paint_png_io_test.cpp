/*
 * Checks that images survive PNG encoding and decoding byte for byte, in memory and through a
 * file, and that bad input is refused. Success comes back as an optional or a bool, with the
 * reason in an optional error string. One generated pattern feeds the tests, so its values are
 * chosen to upset common mistakes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/paint/image.hpp"
#include "engine/paint/png_io.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Products that pass 255 wrap around: x * y reaches 720 and the alpha sum 280. The exact wrapped
// values don't matter, only that channels differ from pixel to pixel.
engine::Image Pattern() {
    engine::Image img(37, 21);  // odd sizes catch row-stride mistakes
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = std::uint8_t(x * 7);
            p[1] = std::uint8_t(y * 11);
            p[2] = std::uint8_t(x * y);
            p[3] = std::uint8_t((x + y) * 5);  // includes fully transparent and partial alpha
        }
    return img;
}

TEST(PngIo, BytesRoundTripExactly) {
    const engine::Image img = Pattern();
    const auto bytes = engine::EncodePng(img);
    ASSERT_TRUE(bytes.has_value());
    const auto back = engine::DecodePng(*bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, img.width);
    EXPECT_EQ(back->height, img.height);
    // Exact equality rules out any step that multiplies colour by alpha: pixel (1, 0) has red 7 at
    // alpha 5, which would round to 0 and be lost.
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(PngIo, FileRoundTripExactly) {
    const testing_support::TempDir temp;
    const auto path = temp / "round_trip.png";
    const engine::Image img = Pattern();
    std::string error;
    // The error text is streamed so that a failure shows the reason given by the writer.
    ASSERT_TRUE(engine::WritePng(path.string(), img, &error)) << error;
    const auto back = engine::ReadPng(path.string(), &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(PngIo, DamagedInputIsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(engine::DecodePng({}, &error).has_value());
    EXPECT_FALSE(error.empty());
    // Cleared before each attempt, or a message from the last one would satisfy the check.
    error.clear();
    // Dereferenced without a check, relying on the pattern being encodable, which the first test
    // asserts.
    auto bytes = *engine::EncodePng(Pattern());
    bytes.resize(bytes.size() / 2);  // cut short
    EXPECT_FALSE(engine::DecodePng(bytes, &error).has_value());
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(engine::DecodePng({'n', 'o', 't', ' ', 'p', 'n', 'g'}, &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(PngIo, MissingFilesAndEmptyImagesFailCleanly) {
    std::string error;
    // The parent folder doesn't exist either, so reading and writing both fail on the same path.
    EXPECT_FALSE(engine::ReadPng("/nonexistent/folder/x.png", &error).has_value());
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(engine::WritePng("/nonexistent/folder/x.png", Pattern(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(engine::EncodePng(engine::Image{}).has_value());
    engine::Image broken(4, 4);
    // A 4 by 4 image needs 64 bytes. With 3 the size and the buffer disagree, and encoding must
    // refuse it before reading past the end.
    broken.rgba.resize(3);
    EXPECT_FALSE(engine::WritePng("/tmp/unused.png", broken, &error));
}

}  // namespace
