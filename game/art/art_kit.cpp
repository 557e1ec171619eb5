/*
 * Drawing helpers for the game's pictures, in coordinates where y grows downwards. Some return a
 * Shape for the caller to fill or stroke (Star, RegularPolygon, SoftPolygon, Horn); others paint
 * straight away in layers, where later fills cover earlier ones. Sizes mostly scale with the
 * shape, with a few fixed minimums so that details survive in small pictures.
 */
#include "game/art/art_kit.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art {

Color InkFor(const Color& base) {
    // Keep the hue, drop most of the light: a dark ink reads as "the same colour, drawn".
    const float mx = std::max({base.r, base.g, base.b}), mn = std::min({base.r, base.g, base.b});
    // A grey base has no hue and keeps 0 here; its ink still gets a saturation of 0.15, so it is
    // faintly reddish.
    float h = 0.0f;
    if (mx > mn) {
        const float d = mx - mn;
        if (mx == base.r)
            h = std::fmod((base.g - base.b) / d + 6.0f, 6.0f);
        else if (mx == base.g)
            h = (base.b - base.r) / d + 2.0f;
        else
            h = (base.r - base.g) / d + 4.0f;
        h /= 6.0f;
    }
    const float s = mx > 0.0f ? (mx - mn) / mx : 0.0f;
    // Pure red has s = 1, so 0.85 is capped to 0.75. The brightness is 0.26 whatever the base,
    // which gives every ink the same depth.
    return Color::Hsv(h, std::clamp(s * 0.7f + 0.15f, 0.0f, 0.75f), 0.26f);
}

// Lights the shape from the upper left: a radial gradient, then a shadow crescent, a highlight and
// last the outline, which covers the edges of the layers beneath. A zero shade, shine or line
// leaves that layer out.
void FillShaded(Painter& p, const Shape& shape, const Color& base, const Color& ink, float line,
                const Shading& s) {
    const Box b = shape.Bounds();
    const float w = b.maxX - b.minX, h = b.maxY - b.minY, size = std::max(w, h);
    const Vec2 light{b.minX + w * 0.32f, b.minY + h * 0.26f};
    p.Fill(shape, Paint::Radial(light, size * 0.95f,
                                {{0.0f, base.Lighter(s.light)}, {0.45f, base}, {1.0f, base.Darker(s.dark)}}));
    // For a size of 100 the shift is 7, so the shape minus its copy moved by (-7, -8.4) leaves a
    // crescent along the lower right edge.
    const float shift = std::max(2.0f, size * 0.07f);
    if (s.shade > 0.0f) {
        const Shape crescent = shape.Subtract(shape.Translated({-shift, -shift * 1.2f}));
        p.Fill(crescent, base.Darker(0.35f), {.feather = shift * 0.35f, .opacity = s.shade});
    }
    if (s.shine > 0.0f) {
        const Vec2 c{b.minX + w * 0.3f, b.minY + h * 0.22f};
        // Clipped to the shape shrunk by the line width, which keeps the highlight's outline clear
        // of the ink.
        const Shape spot =
            Shape::Ellipse(c, w * 0.17f, h * 0.09f).Rotated(-0.6f, c).Intersect(shape.Offset(-line));
        p.Fill(spot, Color{1, 1, 1, 1}, {.feather = size * 0.015f + 0.5f, .opacity = s.shine});
    }
    if (line > 0.0f) p.Stroke(shape, line, ink);
}

// Subtracting a copy moved down by `depth` leaves a band along the upper edges, as if the rim cast
// a shadow inwards.
void InnerShadow(Painter& p, const Shape& shape, float depth, const Color& color, float opacity) {
    p.Fill(shape.Subtract(shape.Translated({0, depth})), color, {.feather = 1.5f, .opacity = opacity});
}

// Alternates outer and inner corners, starting with an outer one straight up when rotation is 0.
// Four points give eight corners, 45 degrees apart.
Shape Star(Vec2 c, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = rotation - kPi / 2 + i * kPi / points;
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Shape::Polygon(std::move(pts));
}

Shape RegularPolygon(Vec2 c, float radius, int sides, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < sides; ++i) {
        const float a = rotation - kPi / 2 + i * 2 * kPi / sides;
        pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return Shape::Polygon(std::move(pts));
}

// Each corner moves `round` towards the average of the points: one 20 away with a round of 5 goes
// to 15 before the outline grows by 5. A corner no farther than `round` stays put, since moving it
// would carry it past the centre.
Shape SoftPolygon(std::vector<Vec2> points, float round) {
    if (round <= 0.0f) return Shape::Polygon(std::move(points));
    // Shrink by pushing corners towards the centre, then grow back: rounded corners, same size.
    Vec2 c{};
    for (const Vec2& q : points) c = c + q;
    // The minimum of 1 avoids dividing by zero for an empty list.
    c = c * (1.0f / float(std::max<size_t>(points.size(), 1)));
    for (Vec2& q : points) {
        const Vec2 d = q - c;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len > round) q = c + d * ((len - round) / len);
    }
    return Shape::Polygon(std::move(points)).Offset(round);
}

Shape Horn(Vec2 base, Vec2 control, Vec2 tip, float baseWidth) {
    // Two edges following the same curve, meeting at the tip.
    const Vec2 dir = tip - base;
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // With base and tip at the same place there is no direction, so a fixed normal avoids dividing
    // by zero.
    const Vec2 n = len > 0 ? Vec2{-dir.y / len, dir.x / len} : Vec2{1, 0};
    const float hw = baseWidth * 0.5f;
    const auto left = engine::paint::BezierPoints(base + n * hw, control + n * (hw * 0.5f), tip, 10);
    const auto right = engine::paint::BezierPoints(base - n * hw, control - n * (hw * 0.5f), tip, 10);
    std::vector<Vec2> pts(left.begin(), left.end());
    // Walks the right edge back to the base, skipping its last point, the tip that the left edge
    // already ended on.
    for (auto it = right.rbegin() + 1; it != right.rend(); ++it) pts.push_back(*it);
    return Shape::Polygon(std::move(pts)).Offset(std::max(0.6f, baseWidth * 0.06f));
}

// The glow goes first, so the star and its white centre stay sharp on top.
void Twinkle(Painter& p, Vec2 c, float size, const Color& color) {
    Glow(p, c, size * 0.9f, color, 0.6f);
    p.Fill(Star(c, size, size * 0.22f, 4).Offset(size * 0.04f), color);
    p.Fill(Shape::Circle(c, size * 0.16f), Color{1, 1, 1, 1});
}

void Gem(Painter& p, Vec2 c, float r, const Color& color, const Color& ink, float line) {
    // Turning by 30 degrees puts flat sides at the top and bottom instead of corners.
    const Shape body = RegularPolygon(c, r, 6, kPi / 6);
    p.Fill(body, Paint::Linear({c.x, c.y - r}, {c.x, c.y + r}, color.Lighter(0.35f), color.Darker(0.25f)));
    p.Fill(RegularPolygon(c, r * 0.5f, 6, kPi / 6), color.Lighter(0.2f));
    p.Fill(Shape::Ellipse({c.x - r * 0.3f, c.y - r * 0.35f}, r * 0.22f, r * 0.14f), Color{1, 1, 1, 0.85f});
    if (line > 0) p.Stroke(body, line, ink);
}

// Fades to fully transparent at `radius`, so the circle shows no edge. Strength scales the inner
// stops: 0.6, as Twinkle passes, gives an alpha of 0.48 at the centre.
void Glow(Painter& p, Vec2 c, float radius, const Color& color, float strength) {
    p.Fill(Shape::Circle(c, radius), Paint::Radial(c, radius,
                                                   {{0.0f, color.WithAlpha(0.8f * strength)},
                                                    {0.4f, color.WithAlpha(0.35f * strength)},
                                                    {1.0f, color.WithAlpha(0.0f)}}));
}

}  // namespace art
