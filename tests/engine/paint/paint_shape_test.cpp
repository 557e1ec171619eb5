/*
 * Checks the geometry of shapes in two ways: by painting them and comparing the covered area with
 * a computed one, and by asking for signed distances, which are negative inside. The painted route
 * goes from a shape through the painter to an image whose alpha is summed. Distances get their own
 * test because the painter relies on them to leave pixels out. Further tests cover transforms,
 * empty handles and the points of Bezier curves.
 */
#include "engine/paint/paint_shape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/paint/image.hpp"
#include "engine/paint/paint.hpp"

namespace {

using engine::Image;
using engine::paint::Color;
using engine::paint::Painter;
using engine::paint::Shape;
using engine::paint::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// Painted area in pixels: the sum of coverage.
double Area(const Image& img) {
    double sum = 0.0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) sum += img.pixel(x, y)[3] / 255.0;
    return sum;
}

// A shape has to fit inside the square image, since whatever lies outside is not counted. Opaque
// white makes the alpha of a pixel equal to its coverage.
Image Painted(const Shape& s, int size = 96) {
    Image img(size, size);
    Painter(img).Fill(s, Color{1, 1, 1, 1});
    return img;
}

struct AreaCase {
    const char* name;
    Shape shape;
    // Worked out by formula, not measured. The capsule, for example, is a 50 × 16 body plus two
    // half discs of radius 8.
    double area;
};

class ShapeArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ShapeArea, CoverageAddsUpToTheTrueArea) {
    const AreaCase& c = GetParam();
    // The allowance is 1.5 % plus two pixels, so about 21 for the circle of area 1257; the fixed
    // part keeps small shapes from failing on rim rounding.
    EXPECT_NEAR(Area(Painted(c.shape)), c.area, c.area * 0.015 + 2.0) << c.name;
}

const Shape kRect = Shape::RoundRect(10, 20, 40, 30, 0);
const Shape kDisc = Shape::Circle({48, 48}, 20);

// A ring of width 6 lies half on each side of the edge, so radius 20 gives 17 to 23. Rounding a
// rectangle with radius 10 takes (4 - π) × 100, about 86, from its corners. The intersection keeps
// x 30 to 50 over a height of 30, so 600. Mirroring keeps the original too, hence two discs, and a
// polyline of width 6 ends in round caps of radius 3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeArea,
    ::testing::Values(
        AreaCase{"circle", kDisc, kPi * 400},
        AreaCase{"ellipse", Shape::Ellipse({48, 48}, 30, 12), kPi * 360}, AreaCase{"rectangle", kRect, 1200},
        AreaCase{"rounded rectangle", Shape::RoundRect(10, 10, 60, 40, 10), 2400 - (4 - kPi) * 100},
        AreaCase{"triangle", Shape::Polygon({{10, 80}, {70, 80}, {40, 20}}), 1800},
        AreaCase{"triangle, other winding", Shape::Polygon({{40, 20}, {70, 80}, {10, 80}}), 1800},
        AreaCase{"capsule", Shape::Capsule({20, 48}, {70, 48}, 8), 50 * 16 + kPi * 64},
        // hull of two circles: the sectors and the two right trapezoids between the tangents
        AreaCase{"tapered capsule", Shape::Capsule({30, 48}, {70, 48}, 10, 4), 748.52},
        AreaCase{"ring", kDisc.Ring(6), kPi*(23 * 23 - 17 * 17)},
        AreaCase{"offset", kDisc.Offset(5), kPi * 625},
        AreaCase{"subtract", kRect.Subtract(Shape::Circle({30, 35}, 10)), 1200 - kPi * 100},
        AreaCase{"intersect", kRect.Intersect(Shape::RoundRect(30, 0, 60, 96, 0)), 600},
        AreaCase{"disjoint union", Shape::Circle({20, 20}, 10).Union(Shape::Circle({70, 70}, 10)), kPi * 200},
        AreaCase{"rotated rectangle", Shape::RoundRect(18, 38, 60, 20, 0).Rotated(0.7f, {48, 48}), 1200},
        AreaCase{"scaled circle", Shape::Circle({48, 48}, 10).Scaled(2.0f, {48, 48}), kPi * 400},
        AreaCase{"mirrored", Shape::Circle({20, 48}, 10).MirroredX(48), kPi * 200},
        AreaCase{"polyline", Shape::Polyline({{10, 10}, {10, 80}}, 6), 70 * 6 + kPi * 9}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts letters, digits and underscores in a name, so "rounded rectangle"
        // becomes "rounded_rectangle". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Shape, EdgesAreAntiAliasedAndTheInsideIsSolid) {
    const Image img = Painted(kDisc);
    int partial = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int a = img.pixel(x, y)[3];
            if (a > 0 && a < 255) ++partial;
        }
    // The circumference is 2π × 20, about 126. A hard edge would give almost no partial pixels,
    // and a blurry one far more than 200.
    EXPECT_GT(partial, 60);  // the rim, roughly its circumference
    EXPECT_LT(partial, 200);
    EXPECT_EQ(img.pixel(48, 48)[3], 255);
    EXPECT_EQ(img.pixel(48, 20)[3], 0);
}

// The painter skips pixels on the strength of a distance, so no shape may claim its edge is
// further away than it is: between any two points the distance changes by at most their spacing.
TEST(Shape, DistancesNeverOverstateHowFarTheEdgeIs) {
    // The list favours shapes whose distance is hard to get right: long thin ellipses both ways,
    // one that is almost a circle, where a formula may divide by nearly nothing, and blends and
    // cuts built on ellipses.
    const Shape shapes[] = {Shape::Ellipse({48, 48}, 40, 9),
                            Shape::Ellipse({48, 48}, 6, 30),
                            Shape::Ellipse({48, 48}, 20, 19.99f),
                            kRect.Subtract(Shape::Ellipse({30, 35}, 14, 5)),
                            Shape::Circle({30, 48}, 12).SmoothUnion(Shape::Ellipse({66, 48}, 20, 8), 10),
                            Shape::Capsule({20, 20}, {70, 60}, 12, 3).Rotated(0.4f, {48, 48})};
    for (const Shape& s : shapes) {
        for (float y = 0.25f; y < 96; y += 1.5f) {
            for (float x = 0.25f; x < 96; x += 1.5f) {
                const float d = s.Distance({x, y});
                // Each step is about 1.5 long, the diagonal one being 1.06 × √2. The limit of
                // roughly 1.5025 leaves room for float rounding and no more.
                for (engine::paint::Vec2 step : {engine::paint::Vec2{1.5f, 0}, engine::paint::Vec2{0, 1.5f},
                                                 engine::paint::Vec2{1.06f, 1.06f}})
                    ASSERT_LE(std::fabs(s.Distance({x + step.x, y + step.y}) - d), 1.5f * 1.001f + 1e-3f)
                        << "at " << x << "," << y;
            }
        }
    }
    // and the ellipse is exact on its axes
    EXPECT_NEAR(Shape::Ellipse({0, 0}, 40, 10).Distance({0, 30}), 20.0f, 1e-3f);
    EXPECT_NEAR(Shape::Ellipse({0, 0}, 40, 10).Distance({50, 0}), 10.0f, 1e-3f);
    // At the centre the nearest edge is along the short half-axis, so the distance is -10 and not
    // -40.
    EXPECT_NEAR(Shape::Ellipse({0, 0}, 40, 10).Distance({0, 0}), -10.0f, 1e-3f);
}

TEST(Shape, TransformsMoveTheShapeWhereTheySay) {
    // A thin bar along x, turned a quarter clockwise around its left end, points down.
    const Shape bar = Shape::RoundRect(48, 46, 30, 4, 0).Rotated(kPi / 2, {48, 48});
    // The bar reaches from x 48 to 78 around y 48. After the turn it reaches from y 48 to 78
    // around x 48, since y grows downwards, so (70, 48) moves to (48, 70).
    const Image img = Painted(bar);
    EXPECT_EQ(img.pixel(48, 70)[3], 255);
    EXPECT_EQ(img.pixel(70, 48)[3], 0);
    const Image moved = Painted(Shape::Circle({20, 20}, 5).Translated({50, 10}));
    EXPECT_EQ(moved.pixel(70, 30)[3], 255);
    EXPECT_EQ(moved.pixel(20, 20)[3], 0);
}

TEST(Shape, SmoothUnionFillsTheSeamBetweenBlobs) {
    // The circles touch at exactly (48, 48), where 34 + 14 equals 62 - 14. A plain union has
    // distance 0 there, so a negative value must come from the smoothing.
    const Shape a = Shape::Circle({34, 48}, 14), b = Shape::Circle({62, 48}, 14);
    EXPECT_GT(Area(Painted(a.SmoothUnion(b, 12))), Area(Painted(a.Union(b))) + 20);
    EXPECT_LT(a.SmoothUnion(b, 12).Distance({48, 48}), 0.0f);  // the neck between them is filled
}

TEST(Shape, EmptyHandlesAreHarmless) {
    const Shape none;
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(Area(Painted(none)), 0.0);
    // An empty shape adds nothing to a union, so the result equals the disc exactly; an
    // intersection with it is itself empty.
    EXPECT_EQ(Area(Painted(none.Union(kDisc))), Area(Painted(kDisc)));
    EXPECT_FALSE(kDisc.Intersect(none).Valid());
    EXPECT_EQ(Area(Painted(Shape::Polygon({{1, 1}, {5, 5}}))), 0.0);  // fewer than three corners
}

TEST(Bezier, PassesThroughItsEnds) {
    // Eight segments give nine points, both ends included. Point 4 is at t = 0.5, where y is 2 ×
    // 0.5 × 0.5 × 20 = 10.
    const auto q = engine::paint::BezierPoints({0, 0}, {10, 20}, {20, 0}, 8);
    ASSERT_EQ(q.size(), 9u);
    EXPECT_FLOAT_EQ(q.back().x, 20.0f);
    EXPECT_FLOAT_EQ(q[4].y, 10.0f);  // halfway up towards the control point
    const auto c = engine::paint::BezierPoints({0, 0}, {0, 10}, {10, 10}, {10, 0}, 4);
    EXPECT_FLOAT_EQ(c.front().x, 0.0f);
    EXPECT_FLOAT_EQ(c.back().x, 10.0f);
}

}  // namespace
