/*
 * Paints the board's pictures: meadow, road, goals, slots and places, plus the glows and puffs for
 * effects. Each Paint function makes its own Image and fills shapes from back to front, shadows
 * before the things that cast them. LevelColor gives the goal and the slot of one level the same
 * tint. PaintRoad takes its measures from RoadLayout and its dashes from RoadPathPoints, so
 * painted lane and path share one geometry, though path points have y up and pictures have y down.
 */
#include "game/art/world_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/paint/paint_shape.hpp"
#include "game/art/art_random.hpp"
#include "game/art/road_layout.hpp"

namespace art {

namespace {

const Color kWhite{1, 1, 1, 1};
// Canvas size only: PaintSlot places its pad and monster at fixed pixels, so those numbers must
// change along with these.
constexpr int kSlotWidth = 72, kSlotHeight = 64;

// A cheap, fixed per-pixel grain so large flat areas do not look plastic.
float Grain(Vec2 p) {
    // Hashes the whole-pixel position, so the grain does not depend on the order in which pixels
    // are painted. The products may wrap, which is well defined for unsigned values. The low 16
    // bits then become a value from -0.5 to 0.5.
    std::uint32_t h = std::uint32_t(int(p.x)) * 374761393u + std::uint32_t(int(p.y)) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f - 0.5f;
}

void Flower(Painter& p, Vec2 c, float r, const Color& petal) {
    for (int i = 0; i < 5; ++i) {
        const float a = i * 2 * kPi / 5;
        p.Fill(Shape::Circle({c.x + std::cos(a) * r, c.y + std::sin(a) * r}, r * 0.75f), petal);
    }
    p.Fill(Shape::Circle(c, r * 0.6f), Color::Hex(0xffc93c));
}

}  // namespace

// Levels past 6 start the colours again, so 7 gives index 0. Adding the size before the second
// remainder handles levels below 1, where C++ yields a negative remainder: level 0 gives -1, then
// 5, the last colour.
Color LevelColor(int level) {
    static constexpr std::array<std::uint32_t, 6> kColors = {0x7ed957, 0x4fc3f7, 0xb388ff,
                                                             0xff8a4c, 0xff5c8a, 0xffd23f};
    const int i = ((level - 1) % int(kColors.size()) + int(kColors.size())) % int(kColors.size());
    return Color::Hex(kColors[size_t(i)]);
}

Image PaintBackground() {
    Image img(1280, 720);
    Painter p(img);
    // One pass for the ground: a gradient, a fine grain and a soft darkening towards the corners.
    const Color top = Color::Hex(0x9fe07c), bottom = Color::Hex(0x5cb85a), edge = Color::Hex(0x1b4d2a);
    p.Fill(Shape::RoundRect(0, 0, 1280, 720, 0), Paint::Custom([&](Vec2 q) {
               // Both axes are divided by 820 to keep the darkening circular. It begins 410 pixels
               // from the middle (0.5 x 820); a corner lies at about 0.9, which mixes in about
               // 0.19 of the edge colour.
               const float dx = (q.x - 640) / 820, dy = (q.y - 360) / 820;
               const float v = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.5f) * 1.6f, 0.0f, 1.0f) * 0.3f;
               return top.Mix(bottom, q.y / 720.0f).Lighter(0.04f * Grain(q) + 0.02f).Mix(edge, v);
           }));
    // One generator feeds patches, tufts and flowers in turn, so adding or dropping a draw shifts
    // everything scattered after it. The braces around a point evaluate left to right, so x is
    // drawn before y.
    ArtRandom r(SeedOf(0x6261636bu));
    for (int i = 0; i < 14; ++i) {  // soft meadow patches
        const Vec2 c{r.Range(0, 1280), r.Range(0, 720)};
        const Color patch = r.Chance(0.5f) ? Color::Hex(0xc4f08e) : Color::Hex(0x4ea84c);
        const float w = r.Range(180, 440), h = r.Range(80, 180);
        p.Fill(Shape::RoundRect(c.x - w / 2, c.y - h / 2, w, h, h / 2), patch,
               {.feather = 30, .opacity = 0.35f});
    }
    for (int i = 0; i < 90; ++i) {  // grass tufts
        const Vec2 c{r.Range(0, 1280), r.Range(0, 720)};
        const float s = r.Range(5, 9);
        const Color blade = Color::Hex(0x3f8f3c).WithAlpha(0.6f);
        // The outer blades lean away from the foot and are shorter, 1.1s high against 1.6s for the
        // upright one.
        for (float dx : {-1.0f, 0.0f, 1.0f})
            p.Fill(Shape::Capsule({c.x + dx * s * 0.3f, c.y},
                                  {c.x + dx * s * 0.9f, c.y - s * (dx == 0 ? 1.6f : 1.1f)}, 1.4f, 0.6f),
                   blade);
    }
    for (int i = 0; i < 36; ++i) {
        // The margin of 10 keeps flowers whole: the largest reaches 1.75 x 4.5, about 7.9 pixels,
        // from its centre.
        const Vec2 c{r.Range(10, 1270), r.Range(10, 710)};
        static constexpr std::uint32_t kPetals[] = {0xffffff, 0xfff59d, 0xffb3d1, 0xc7b8ff};
        Flower(p, c, r.Range(3.0f, 4.5f), Color::Hex(kPetals[r.Below(4)], 0.9f));
    }
    return img;
}

Image PaintRoad() {
    constexpr float u = RoadLayout::kPixelsPerUnit;
    Image img(RoadLayout::kPictureWidth, RoadLayout::kPictureHeight);
    Painter p(img);
    const Vec2 c{img.width * 0.5f, img.height * 0.5f};
    const float hx = RoadLayout::kHalfLoopX * u, hy = RoadLayout::kHalfLoopY * u,
                lane = RoadLayout::kLaneWidth * u;
    // Lane, kerbs and edge lines are all derived from this one outline, so they stay parallel
    // around the corners. World units are pixels by now: 2.45 x 128 is 313.6.
    const Shape centre = Shape::RoundRect(c.x - hx, c.y - hy, 2 * hx, 2 * hy, RoadLayout::kCornerRadius * u);
    const Shape road = centre.Ring(lane);
    const Color ink = Color::Hex(0x2d2f45);
    p.Fill(road.Translated({0, 8}), Color{0, 0, 0, 1}, {.feather = 6, .opacity = 0.22f});
    // Kerbs on both edges, red and white.
    const Shape kerbs =
        centre.Offset(lane * 0.5f + 5).Ring(12).Union(centre.Offset(-lane * 0.5f - 5).Ring(12));
    p.Fill(kerbs, Paint::Custom([](Vec2 q) {
               return int(std::floor((q.x + q.y) / 18.0f)) % 2 == 0 ? Color::Hex(0xff4d5e)
                                                                    : Color::Hex(0xfff4f4);
           }));
    p.Stroke(kerbs, 2.5f, ink);
    const Color asphalt = Color::Hex(0x5e6180);
    // Goes over the kerbs, whose inner edges run 1 pixel under the asphalt, so no gap shows
    // between the two.
    p.Fill(road, Paint::Custom([&](Vec2 q) { return asphalt.Lighter(0.06f * Grain(q) + 0.03f); }));
    // A ring of a ring: both edges of the narrower band become thin lines, 7 pixels in from the
    // edges of the road.
    p.Fill(centre.Ring(lane - 14).Ring(3), kWhite.WithAlpha(0.55f));
    p.Stroke(road, 3, ink);
    // Dashes down the middle, spaced along the path itself.
    const auto pts = RoadPathPoints(72);
    // The 72 points make 36 dashes, each followed by an empty step. The count must be even for
    // dash and gap to keep alternating across the start. Trimming 15% at both ends leaves a dash
    // 70% of its step, before its round caps.
    for (size_t i = 0; i < pts.size(); i += 2) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        const Vec2 pa{c.x + a.x * u, c.y - a.y * u}, pb{c.x + b.x * u, c.y - b.y * u};
        p.Fill(Shape::Capsule(pa + (pb - pa) * 0.15f, pb - (pb - pa) * 0.15f, 3), kWhite.WithAlpha(0.85f));
    }
    // The start line across the bottom straight.
    const float y0 = c.y + hy - lane * 0.5f;
    const float sq = lane / 6.0f;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 2; ++col)
            p.Fill(Shape::RoundRect(c.x - sq + col * sq, y0 + row * sq, sq, sq, 0),
                   (row + col) % 2 == 0 ? Color::Hex(0x1f2033) : kWhite);
    return img;
}

// Decorations add up with the level: flags from 2, bulbs from 3, a star from 4, twinkles from 5
// and gems from 6. The tint starts again after 6 but these do not, so level 7 has the first tint
// with the full set.
Image PaintGoal(int level) {
    Image img(160, 176);
    Painter p(img);
    const Color tint = LevelColor(level);
    const Color post =
        level <= 2 ? Color::Hex(0xc68642) : (level <= 4 ? Color::Hex(0xaeb8cc) : Color::Hex(0xffcf33));
    const Color ink = Color::Hex(0x2d2440);
    for (float x : {22.0f, 122.0f}) {
        FillShaded(p, Shape::RoundRect(x, 36, 16, 134, 6), post, InkFor(post), 3);
        FillShaded(p, Shape::Ellipse({x + 8, 168}, 14, 6), post.Darker(0.2f), InkFor(post), 3);
        if (level >= 2) {
            p.FillOutlined(Shape::RoundRect(x + 6, 2, 4, 26, 2), Color::Hex(0xdfe3ea), ink, 2);
            FillShaded(p, SoftPolygon({{x + 10, 4}, {x + 32, 11}, {x + 10, 19}}, 1.5f), tint, InkFor(tint),
                       2.5f);
        }
        if (level >= 6) Gem(p, {x + 8, 90}, 7, Color::Hex(0x2f8cff), ink, 2);
    }
    // Must follow the posts and flagpoles, since it hides the tops of the former and the feet of
    // the latter.
    const Shape banner = Shape::RoundRect(10, 26, 140, 42, 10);
    p.Fill(banner, Paint::Custom([](Vec2 q) {
               return (int(q.x / 10) + int(q.y / 10)) % 2 == 0 ? Color::Hex(0x23243a) : kWhite;
           }));
    // This stroke reaches 3.5 pixels to either side of the outline, which is where the two ink
    // lines that follow are offset to.
    p.Stroke(banner, 7, tint);
    p.Stroke(banner.Offset(3.5f), 2.5f, ink);
    p.Stroke(banner.Offset(-3.5f), 2, ink.WithAlpha(0.6f));
    if (level >= 3) {
        for (int i = 0; i < 6; ++i) {
            const Vec2 b{26.0f + i * 21.6f, 72};
            Glow(p, b, 10, Color::Hex(0xfff176), 0.8f);
            p.FillOutlined(Shape::Circle(b, 4), Color::Hex(0xfffde0), ink, 1.5f);
        }
    }
    if (level >= 4)
        FillShaded(p, Star({80, 18}, 17, 8, 5).Offset(1.5f), Color::Hex(0xffd23f), Color::Hex(0x7a4506), 3);
    if (level >= 5) {
        Twinkle(p, {10, 16}, 8, kWhite);
        Twinkle(p, {150, 18}, 8, kWhite);
    }
    engine::paint::AddOutline(img, 1.0f, ink);
    return img;
}

// A bay for one monster: a sunk pad with a small monster outline on it, waiting when free, lit in the
// level's colour when a monster of the board is out on the road from it.
Image PaintSlot(int level, bool full) {
    Image img(kSlotWidth, kSlotHeight);
    Painter p(img);
    const Color tint = LevelColor(level);
    const Color ink = Color::Hex(0x1d1e33);
    const Shape pad = Shape::RoundRect(5, 4, 62, 54, 14);
    p.Fill(pad.Translated({0, 4}), Color{0, 0, 0, 1}, {.feather = 3, .opacity = 0.25f});
    // The little monster: a round body with two ears and two eyes.
    const Shape body = Shape::Ellipse({36, 35}, 15, 13)
                           .SmoothUnion(Shape::Circle({25, 22}, 5.5f), 4)
                           .SmoothUnion(Shape::Circle({47, 22}, 5.5f), 4);
    const Shape eyes = Shape::Circle({31, 33}, 2.6f).Union(Shape::Circle({41, 33}, 2.6f));
    if (full) {
        p.Fill(pad.Offset(3), tint.Lighter(0.3f), {.feather = 4, .opacity = 0.7f});
        p.Fill(pad, Paint::Radial({36, 26}, 40,
                                  {{0, tint.Lighter(0.6f)}, {0.55f, tint}, {1, tint.Darker(0.25f)}}));
        p.Fill(Shape::RoundRect(14, 8, 44, 6, 3), kWhite, {.feather = 1, .opacity = 0.5f});
        p.FillOutlined(body.Subtract(eyes), kWhite, ink.WithAlpha(0.8f), 2);
    } else {
        p.Fill(pad, Paint::Linear({0, 4}, {0, 58}, Color::Hex(0x24264a), Color::Hex(0x363a66)));
        InnerShadow(p, pad, 5, Color{0, 0, 0, 1}, 0.45f);
        // A dashed ring in the level's colour: room for one.
        p.Fill(pad.Offset(-6).Ring(3), Paint::Custom([tint](Vec2 q) {
                   // The angle about the pad's centre (36, 31) becomes a turn from 0 to 1, then 18
                   // sectors of 20 degrees, so 9 dashes. An even number keeps dash and gap
                   // alternating where the turn wraps.
                   const float turn = (std::atan2(q.y - 31, q.x - 36) + kPi) / (2 * kPi);
                   return int(turn * 18) % 2 == 0 ? tint.WithAlpha(0.85f) : Color{0, 0, 0, 0};
               }));
        p.Fill(body.Subtract(eyes), tint.WithAlpha(0.35f));
    }
    p.Stroke(pad, 3, ink);
    return img;
}

Image PaintPlace() {
    Image img(128, 80);
    Painter p(img);
    const Color stone = Color::Hex(0xe9eefb), ink = Color::Hex(0x4a5a7a);
    // The side is the top ellipse set 6 pixels lower, so only its lower rim shows once the top is
    // filled.
    const Shape side = Shape::Ellipse({64, 44}, 58, 28);
    p.Fill(side.Translated({0, 4}), Color{0, 0, 0, 1}, {.feather = 4, .opacity = 0.18f});
    p.Fill(side, Color::Hex(0xaebbd6));
    const Shape top = Shape::Ellipse({64, 38}, 58, 28);
    p.Fill(top, Paint::Linear({0, 10}, {0, 66}, stone, Color::Hex(0xcdd6ea)));
    p.Stroke(Shape::Ellipse({64, 38}, 44, 20), 2, ink.WithAlpha(0.25f));
    p.Stroke(side.Union(top), 3, ink);
    return img;
}

Image PaintPlaceGlow() {
    Image img(192, 120);
    Painter p(img);
    const Color gold = Color::Hex(0xffd23f), light = Color::Hex(0xfffbe0);
    // The pad's top face is the ellipse of PaintPlace, moved by the wider canvas.
    const Shape top = Shape::Ellipse({96, 58}, 58, 28);
    p.Fill(Shape::Ellipse({96, 62}, 80, 46), gold, {.feather = 18, .opacity = 0.85f});
    p.Fill(top.Offset(-4), light, {.feather = 6, .opacity = 0.5f});
    p.Stroke(top, 7, gold);
    p.Stroke(top.Offset(-5), 2.5f, light);
    return img;
}

Image PaintGlow() {
    Image img(128, 128);
    Painter p(img);
    // The last stop keeps the gold and drops only its alpha, so the rim fades out without turning
    // another colour.
    p.Fill(Shape::Circle({64, 64}, 56), Paint::Radial({64, 64}, 60,
                                                      {{0.0f, Color::Hex(0xfffbe0)},
                                                       {0.45f, Color::Hex(0xffd84a)},
                                                       {1.0f, Color::Hex(0xffd84a).WithAlpha(0)}}));
    return img;
}

Image PaintPuff() {
    Image img(128, 128);
    Painter p(img);
    static constexpr std::array<std::array<float, 3>, 7> kBalls = {
        {{64, 64, 30}, {38, 70, 22}, {90, 70, 22}, {50, 42, 20}, {80, 44, 21}, {60, 88, 20}, {30, 50, 14}}};
    // Each ball is x, y and radius. Joining them before shading gives one outline around the cloud
    // instead of seven overlapping ones.
    Shape cloud;
    for (const auto& b : kBalls) cloud = cloud.Union(Shape::Circle({b[0], b[1]}, b[2]));
    FillShaded(p, cloud, Color::Hex(0xf4f1ff), Color::Hex(0x8c86a8), 3, {.light = 0.2f, .dark = 0.15f});
    return img;
}

// A beaten boss's puff: a round cloud with stars knocked out of it, drawn in white so the effect can tint it.
Image PaintBossPoof() {
    Image img(96, 96);
    Painter p(img);
    Shape cloud;
    for (int i = 0; i < 6; ++i) {
        const float a = i * 2 * kPi / 6;
        cloud = cloud.Union(Shape::Circle({48 + std::cos(a) * 20, 50 + std::sin(a) * 18}, 17));
    }
    // Closes the middle, which the six circles of radius 17, set up to 20 pixels out, do not fully
    // cover.
    cloud = cloud.Union(Shape::Circle({48, 50}, 24));
    FillShaded(p, cloud, kWhite, Color::Hex(0x9a94b8), 3, {.light = 0.15f, .dark = 0.12f});
    Twinkle(p, {30, 34}, 10, kWhite);
    Twinkle(p, {66, 62}, 8, kWhite);
    return img;
}

Image PaintSparkle() {
    Image img(64, 64);
    Painter p(img);
    Twinkle(p, {32, 32}, 26, Color::Hex(0xfff3a0));
    return img;
}

}  // namespace art
