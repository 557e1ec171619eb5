#pragma once
#include <vector>

#include "engine/paint/image.hpp"
#include "engine/paint/paint.hpp"
#include "engine/paint/paint_shape.hpp"

// Drawing helpers shared by every kind of game picture, so that monsters, icons and buttons share
// one look: bold hue-tinted outlines, light from the top left, a soft shine.
namespace art {

using engine::Image;
using engine::paint::Box;
using engine::paint::Color;
using engine::paint::Paint;
using engine::paint::Painter;
using engine::paint::Shape;
using engine::paint::Vec2;

constexpr float kPi = 3.14159265f;

struct Shading {
    float light = 0.38f;  // how much lighter the lit side is
    float dark = 0.30f;   // how much darker the far side is
    float shade = 0.45f;  // strength of the shadow crescent along the lower right edge
    float shine = 0.55f;  // strength of the highlight on the upper left
};

// The dark ink that outlines a part of the given colour.
Color InkFor(const Color& base);

// A toy-like part: lit gradient, shadow crescent, shine, then an outline of the given width.
void FillShaded(Painter& p, const Shape& shape, const Color& base, const Color& ink, float line,
                const Shading& shading = {});

// A shadow just inside the top edge of a shape, as if it were sunk in.
void InnerShadow(Painter& p, const Shape& shape, float depth, const Color& color, float opacity);

// A star with the given number of points.
Shape Star(Vec2 centre, float outer, float inner, int points, float rotation = 0.0f);
// A regular polygon (6 = hexagon).
Shape RegularPolygon(Vec2 centre, float radius, int sides, float rotation = 0.0f);
// A closed shape from a list of points along its edge, corners softened by round pixels.
Shape SoftPolygon(std::vector<Vec2> points, float round);
// A horn or claw: a curved, tapering shape from base to tip along a quadratic curve.
Shape Horn(Vec2 base, Vec2 control, Vec2 tip, float baseWidth);

// A four-pointed twinkle with a soft glow, drawn as is (no outline).
void Twinkle(Painter& p, Vec2 centre, float size, const Color& color);
// A faceted gem seen from the front.
void Gem(Painter& p, Vec2 centre, float radius, const Color& color, const Color& ink, float line);
// A soft glow of colour around a point, for auras and lit things.
void Glow(Painter& p, Vec2 centre, float radius, const Color& color, float strength = 1.0f);

}  // namespace art
