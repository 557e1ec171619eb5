/*
 * Draws into small RGBA images and reads the result back, either as single bytes at chosen points
 * or as a summed alpha that stands for painted area. The painter tests cover blending, feathering
 * and opacity, and the image tests cover operations on finished pictures. Most share a full-size
 * square and a disc of radius 12 around (32, 32), so (32, 32) is inside both and (2, 2) is inside
 * the square alone.
 */
#include <gtest/gtest.h>

#include "engine/paint/image.hpp"
#include "engine/paint/paint.hpp"
#include "engine/paint/paint_shape.hpp"

namespace {

using engine::Image;
using engine::paint::Blend;
using engine::paint::Color;
using engine::paint::Paint;
using engine::paint::Painter;
using engine::paint::Shape;

// Starts at byte 3 and steps by 4 to visit just the alpha bytes. An opaque pixel adds 1 and a
// half-covered one about 0.5.
double Area(const Image& img) {
    double sum = 0.0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
    return sum;
}

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Shape kWhole = Shape::RoundRect(0, 0, 64, 64, 0);
const Shape kDisc = Shape::Circle({32, 32}, 12);

TEST(Color, HexAndHsvAgree) {
    // Hex 80 is 128/255, about 0.502, while a hue of 30 degrees gives a green of 0.5, hence the
    // tolerance of 0.01.
    const Color a = Color::Hex(0xff8000), b = Color::Hsv(30.0f / 360.0f, 1, 1);
    EXPECT_NEAR(a.r, b.r, 0.01f);
    EXPECT_NEAR(a.g, b.g, 0.01f);
    EXPECT_NEAR(a.b, b.b, 0.01f);
    EXPECT_NEAR(Color::Hsv(1.25f, 1, 1).g, 1.0f, 1e-5f);  // hue wraps
}

TEST(Paint, GradientsRunFromStopToStop) {
    const Paint lin = Paint::Linear({0, 0}, {10, 0}, kRed, kBlue);
    EXPECT_FLOAT_EQ(lin.At({0, 5}).r, 1.0f);
    EXPECT_FLOAT_EQ(lin.At({20, 5}).b, 1.0f);  // clamped past the end
    EXPECT_NEAR(lin.At({5, 0}).r, 0.5f, 1e-5f);
    // With a radius of 10, the point at distance 5 falls exactly on the middle stop, and the one
    // at distance 30 is held at the last.
    const Paint rad = Paint::Radial({0, 0}, 10, {{0, kRed}, {0.5f, kBlue}, {1, Color{0, 1, 0, 1}}});
    EXPECT_FLOAT_EQ(rad.At({0, 5}).b, 1.0f);
    EXPECT_FLOAT_EQ(rad.At({0, 30}).g, 1.0f);
}

TEST(Painter, OverMixesByAlphaAndKeepsOpaqueOpaque) {
    Image img(64, 64);
    Painter p(img);
    p.Fill(kWhole, kBlue);
    p.Fill(kWhole, kRed.WithAlpha(0.5f));
    const auto* px = img.pixel(10, 10);
    // Half of 255 is 127.5, so either rounding is accepted. Alpha is 0.5 + 1 × 0.5 and must come
    // back to exactly 255.
    EXPECT_NEAR(px[0], 128, 1);
    EXPECT_NEAR(px[2], 127, 1);
    EXPECT_EQ(px[3], 255);
}

TEST(Painter, AtopPaintsOnlyWherePaintIs) {
    Image img(64, 64);
    Painter p(img);
    p.Fill(kDisc, kBlue);
    const double before = Area(img);
    p.Fill(kWhole, kRed, {.blend = Blend::Atop});
    EXPECT_NEAR(Area(img), before, 0.5);
    EXPECT_EQ(img.pixel(32, 32)[0], 255);
    EXPECT_EQ(img.pixel(2, 2)[3], 0);
}

TEST(Painter, BehindKeepsTheTopAndFillsAroundIt) {
    Image img(64, 64);
    Painter p(img);
    p.Fill(kDisc, kBlue);
    p.Fill(kWhole, kRed, {.blend = Blend::Behind});
    EXPECT_EQ(img.pixel(32, 32)[2], 255);
    EXPECT_EQ(img.pixel(32, 32)[0], 0);
    EXPECT_EQ(img.pixel(2, 2)[0], 255);
    EXPECT_EQ(img.pixel(2, 2)[3], 255);
}

TEST(Painter, EraseCutsAHole) {
    Image img(64, 64);
    Painter p(img);
    p.Fill(kWhole, kBlue);
    p.Fill(kDisc, kRed, {.blend = Blend::Erase});
    EXPECT_EQ(img.pixel(32, 32)[3], 0);
    // 4096 pixels less a disc of about 452; the slack of 8 is for partly covered pixels on the
    // rim.
    EXPECT_NEAR(Area(img), 64 * 64 - 3.14159 * 144, 8);
}

TEST(Painter, FeatherSoftensWithoutMovingTheEdge) {
    Image crisp(64, 64), soft(64, 64);
    Painter(crisp).Fill(kDisc, kRed);
    Painter(soft).Fill(kDisc, kRed, {.feather = 4});
    EXPECT_NEAR(Area(soft), Area(crisp), Area(crisp) * 0.05);
    EXPECT_GT(soft.pixel(32, 32 - 15)[3], 0);  // beyond the crisp edge, still a little paint
    EXPECT_EQ(crisp.pixel(32, 32 - 15)[3], 0);
}

TEST(Painter, OpacityScalesCoverage) {
    Image img(64, 64);
    Painter(img).Fill(kWhole, kRed, {.opacity = 0.25f});
    EXPECT_NEAR(img.pixel(5, 5)[3], 64, 1);
}

TEST(ImageOps, CompositeClipsAtTheEdges) {
    Image dst(16, 16), src(8, 8);
    Painter(src).Clear(kRed);
    // The 8×8 source would cover x 12 to 19 and y -4 to 3. Inside the 16×16 target that leaves x
    // 12 to 15 and y 0 to 3, so 16 pixels.
    engine::paint::Composite(dst, src, 12, -4);
    EXPECT_EQ(dst.pixel(13, 1)[0], 255);
    EXPECT_EQ(dst.pixel(11, 1)[3], 0);
    EXPECT_NEAR(Area(dst), 4 * 4, 0.01);
}

TEST(ImageOps, BlurKeepsThePaintAndSpreadsIt) {
    Image img(64, 64);
    Painter(img).Fill(kDisc, kRed);
    const Image b = engine::paint::Blurred(img, 3);
    // The disc keeps 20 pixels clear on every side, so the blur has room to spread without losing
    // paint over the border.
    EXPECT_NEAR(Area(b), Area(img), Area(img) * 0.01);
    EXPECT_GT(b.pixel(32, 32 - 15)[3], 0);
    EXPECT_EQ(b.pixel(32, 32 - 15)[0], 255);  // transparent neighbours do not darken the colour
}

TEST(ImageOps, OutlineGrowsTheSilhouetteByItsWidth) {
    Image img(64, 64);
    Painter(img).Fill(kDisc, kRed);
    engine::paint::AddOutline(img, 3, kBlue);
    // The radius grows from 12 to 15. The tolerance, 2π × 15 or about 94, amounts to one pixel all
    // along the new rim.
    EXPECT_NEAR(Area(img), 3.14159 * 15 * 15, 3.14159 * 15 * 2);
    EXPECT_EQ(img.pixel(32, 32)[0], 255);       // the picture stays on top
    EXPECT_EQ(img.pixel(32, 32 - 14)[2], 255);  // the outline is behind it, outside
}

TEST(ImageOps, DropShadowFallsBehindAndAside) {
    Image img(64, 64);
    Painter(img).Fill(kDisc, kRed);
    engine::paint::AddDropShadow(img, 4, 4, 2, Color{0, 0, 0, 0.5f});
    EXPECT_EQ(img.pixel(32, 32)[0], 255);
    // The shadow's centre is (36, 36). This point is 10 from it but about 15.6 from the disc's
    // centre, so paint here can come from the shadow alone; the mirrored point is about 21 from
    // the shadow's centre and stays empty.
    EXPECT_GT(img.pixel(32 + 10, 32 + 12)[3], 0);
    EXPECT_EQ(img.pixel(32 - 10, 32 - 12)[3], 0);
}

}  // namespace
