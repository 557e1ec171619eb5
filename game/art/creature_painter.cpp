/*
 * Paints a whole creature on a square image. PaintCreature first settles a Placing, from a small
 * trial drawing for monsters or from fixed numbers for bosses. Layout turns that into a
 * CreatureFrame with the body's shape and the face's position, and PaintFigure paints the parts
 * from back to front with it; the outline, glow and twinkles then go on the finished figure. The
 * trial drawing runs through the same Layout and PaintFigure, so whatever is added to the figure
 * is measured and fitted as well.
 */
#include "game/art/creature_painter.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/paint/paint.hpp"
#include "engine/paint/paint_shape.hpp"
#include "game/art/art_kit.hpp"
#include "game/art/art_random.hpp"
#include "game/art/creature_frame.hpp"

namespace art {

// Walks down the column at x in half-pixel steps and returns the first point in or on the body, so
// the answer is good to half a pixel. It starts 2 pixels above the body's bounds but not above the
// canvas. If the column misses the body, the body's centre height is returned. The body must be
// set before this is called.
float CreatureFrame::TopAt(float x) const {
    const Box b = body.Bounds();
    for (float y = std::max(0.0f, b.minY - 2); y < b.maxY; y += 0.5f)
        if (body.Distance({x, y}) <= 0.0f) return y;
    return centre.y;
}

namespace {

const Color kWhite{1, 1, 1, 1};
// Where the bottom of the body is drawn, on a 128-unit canvas, before a monster is fitted to it.
constexpr float kBodyBottom = 118.0f, kBossBodyBottom = 120.0f;

// How a creature is put on its canvas: `zoom` times the drawing's own size, the bottom of its body
// `bottom` pixels from the top, its middle `shift` pixels right of the canvas's.
struct Placing {
    float zoom = 1.0f;
    // In pixels of the target image, not drawing units. The default of 0 would put the body above
    // the canvas, so both places that build a Placing give a value.
    float bottom = 0.0f;
    float shift = 0.0f;
};

// Lays out the body of the chosen kind and where its face goes.
CreatureFrame Layout(const CreatureGenes& g, int size, const Placing& at) {
    CreatureFrame f;
    f.canvas = size / 128.0f;
    // canvas depends on the image alone, k on the zoom as well. For a 256-pixel image at zoom 1.2,
    // canvas is 2, k is 2.4 and the outline 7.2 pixels.
    f.k = f.canvas * at.zoom;
    f.line = f.U(3.0f);
    // Multiplying one radius and dividing the other by the root of stretch changes the shape but
    // not the area: size 1 and stretch 1.08 give about 38.5 by 31.8 units. Size scales just the
    // body; the line and other lengths taken from U keep theirs, so a small creature has
    // relatively bolder features.
    float rx = 37.0f * g.size * std::sqrt(g.stretch), ry = 33.0f * g.size / std::sqrt(g.stretch);
    switch (g.body) {
        case BodyKind::Squat:
            rx *= 1.16f, ry *= 0.84f;
            break;
        case BodyKind::Bean:
            rx *= 0.86f, ry *= 1.1f;
            break;
        case BodyKind::Fluff:
            rx *= 0.94f, ry *= 0.94f;
            break;
        case BodyKind::Drop:
            rx *= 0.95f, ry *= 0.92f;
            break;
        default:
            break;
    }
    f.rx = f.U(rx);
    f.ry = f.U(ry);
    // Puts the lower end of the body's ellipse on the given line; the feet later reach a little
    // below it.
    f.centre = {size / 2.0f + at.shift, at.bottom - f.ry};
    const Vec2 c = f.centre;
    const float RX = f.rx, RY = f.ry;
    // Defaults for the face. The body kinds below override them where the shape has a narrower
    // head or its face belongs at another height, so these lines must stay ahead of that switch.
    f.face = {c.x, c.y - RY * 0.08f};
    f.faceWidth = std::min(RX, RY) * 0.95f;
    switch (g.body) {
        case BodyKind::Blob:
            f.body = Shape::Ellipse(c, RX, RY).SmoothUnion(
                Shape::Ellipse({c.x, c.y + RY * 0.55f}, RX * 0.92f, RY * 0.45f), f.U(8));
            break;
        case BodyKind::Bean:
            f.body = Shape::Ellipse({c.x, c.y - RY * 0.15f}, RX * 0.8f, RY * 0.85f)
                         .SmoothUnion(Shape::Ellipse({c.x, c.y + RY * 0.3f}, RX, RY * 0.7f), f.U(14));
            f.face.y = c.y - RY * 0.2f;
            f.faceWidth = RX * 0.85f;
            break;
        case BodyKind::Pear:
            f.body =
                Shape::Circle({c.x, c.y - RY * 0.32f}, RX * 0.72f)
                    .SmoothUnion(Shape::Ellipse({c.x, c.y + RY * 0.38f}, RX * 1.08f, RY * 0.62f), f.U(20));
            f.face.y = c.y - RY * 0.32f;
            f.faceWidth = RX * 0.74f;
            break;
        case BodyKind::Jelly: {
            // A dome and a skirt with four round bumps along the hem. The bumps are centred on the
            // skirt's lower edge at 0.73 RY, and their 0.475 RX spacing is less than their 0.5 RX
            // diameter, so they overlap without gaps.
            Shape s = Shape::Circle({c.x, c.y - RY * 0.12f}, RX * 0.95f)
                          .Union(Shape::RoundRect(c.x - RX * 0.95f, c.y - RY * 0.12f, RX * 1.9f, RY * 0.85f,
                                                  f.U(2)));
            for (int i = 0; i < 4; ++i)
                s = s.Union(Shape::Circle({c.x + (i - 1.5f) * RX * 0.475f, c.y + RY * 0.73f}, RX * 0.25f));
            f.body = s;
            f.face.y = c.y - RY * 0.12f;
            break;
        }
        case BodyKind::Cat: {
            // Laid out for the left ear and mirrored about the body's middle. The ears are part of
            // the body's shape, so skin, shading and outline run across them unbroken;
            // MonsterGenes therefore gives this body no separate ears.
            const Shape ear = SoftPolygon({{c.x - RX * 0.9f, c.y - RY * 0.35f},
                                           {c.x - RX * 0.2f, c.y - RY * 0.85f},
                                           {c.x - RX * 0.78f, c.y - RY * 1.45f}},
                                          f.U(3));
            f.body = Shape::Ellipse(c, RX, RY).SmoothUnion(ear.MirroredX(c.x), f.U(6));
            break;
        }
        case BodyKind::Squat:
            f.body = Shape::Ellipse(c, RX, RY).SmoothUnion(
                Shape::RoundRect(c.x - RX * 0.85f, c.y, RX * 1.7f, RY, RY * 0.5f), f.U(6));
            f.faceWidth = RY * 1.1f;
            break;
        case BodyKind::Fluff: {
            Shape s = Shape::Ellipse(c, RX * 0.86f, RY * 0.86f);
            const int n = 11;
            for (int i = 0; i < n; ++i) {
                // Eleven puffs evenly spaced round the body. Neighbours are about 0.45 RX apart
                // and 0.54 RX across, so they join into one scalloped edge.
                const float a = 2 * kPi * i / n;
                s = s.Union(Shape::Circle({c.x + std::cos(a) * RX * 0.8f, c.y + std::sin(a) * RY * 0.8f},
                                          RX * 0.27f));
            }
            f.body = s;
            break;
        }
        case BodyKind::Drop:
        // Count is a marker for the number of kinds; sharing this case means that the frame gets a
        // body for it too.
        case BodyKind::Count:
            f.body = Shape::Circle({c.x, c.y + RY * 0.12f}, RX * 0.95f)
                         .SmoothUnion(SoftPolygon({{c.x - RX * 0.45f, c.y - RY * 0.2f},
                                                   {c.x + RX * 0.45f, c.y - RY * 0.2f},
                                                   {c.x + RX * 0.12f, c.y - RY * 1.3f}},
                                                  f.U(3)),
                                      f.U(16));
            f.face.y = c.y + RY * 0.1f;
            f.faceWidth = RX * 0.88f;
            break;
    }
    return f;
}

// A bat wing on side s (-1 left, 1 right): a top spar and three scalloped fingers.
Shape BatWing(const CreatureFrame& f, float s) {
    const Vec2 c = f.centre;
    // The cap keeps wings from growing with a broad body: a Squat one can be some 43 units in half
    // width, but its wings are sized as if it were 35.
    const float RX = std::min(f.rx, f.U(35)), RY = f.ry;
    // Points in body radii, running from the shoulder along the top and back under the scalloped
    // edge. Both ends lie at 0.4, inside the body, which is painted later and hides the join.
    // Multiplying x by s gives the other side.
    static constexpr Vec2 kEdge[] = {{0.4f, -0.35f}, {1.55f, -1.1f}, {1.7f, 0.05f}, {1.42f, -0.1f},
                                     {1.3f, 0.32f},  {1.06f, 0.05f}, {0.82f, 0.3f}, {0.4f, 0.1f}};
    std::vector<Vec2> pts;
    for (const Vec2& e : kEdge) pts.push_back({c.x + s * RX * e.x, c.y + RY * e.y});
    return SoftPolygon(std::move(pts), f.U(1.5f));
}

void PaintBack(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    const Vec2 c = f.centre;
    const float RX = std::min(f.rx, f.U(35)), RY = f.ry;
    switch (g.back) {
        case BackKind::None:
            return;
        case BackKind::Spikes: {
            for (float s : {-1.0f, 1.0f}) {
                // Angles for the left side. With y downwards, 180 degrees points left and larger
                // angles turn upwards, so 170 is just below the middle and 222 high on the back.
                // 180 - deg mirrors them: 222 becomes -42.
                for (float deg : {170.0f, 196.0f, 222.0f}) {
                    const float a = (s < 0 ? deg : 180.0f - deg) * kPi / 180.0f;
                    const Vec2 n{std::cos(a), std::sin(a)}, t{-n.y, n.x};
                    // At 0.9 of the radius the spike's foot is inside the body and gets covered.
                    // Only part of its length, 13 units at rank 0 and 18 at rank 1, is seen.
                    const Vec2 q{c.x + n.x * f.rx * 0.9f, c.y + n.y * f.ry * 0.9f};
                    const float len = f.U(13 + 5 * g.rank);
                    FillShaded(p, SoftPolygon({q + t * f.U(7), q - t * f.U(7), q + n * len}, f.U(1.5f)),
                               g.accent, g.ink, f.line, {.shine = 0.3f});
                }
            }
            return;
        }
        case BackKind::BatWings: {
            const Color wing = g.skin.Mix(g.accent, 0.35f).Darker(0.15f);
            for (float s : {-1.0f, 1.0f}) {
                const Shape w = BatWing(f, s);
                FillShaded(p, w, wing, g.ink, 0.0f, {.shine = 0.25f});
                const Vec2 root{c.x + s * RX * 0.45f, c.y - RY * 0.1f};
                // The bones run to the corner and finger tips listed in kEdge, (1.55, -1.1), (1.3,
                // 0.32) and (0.82, 0.3). They have to move along with that table, and RX needs the
                // same cap as in BatWing.
                for (Vec2 end :
                     {Vec2{RX * 1.55f, -RY * 1.1f}, Vec2{RX * 1.3f, RY * 0.32f}, Vec2{RX * 0.82f, RY * 0.3f}})
                    p.Fill(Shape::Capsule(root, {c.x + s * end.x, c.y + end.y}, f.U(1.2f), f.U(0.6f))
                               .Intersect(w),
                           g.ink.WithAlpha(0.45f));
                p.Stroke(w, f.line, g.ink);
            }
            return;
        }
        case BackKind::FeatherWings: {
            for (float s : {-1.0f, 1.0f}) {
                const Vec2 root{c.x + s * RX * 0.55f, c.y - RY * 0.15f};
                // Counts down so that the lowest, shortest feather is painted first and the
                // longest one, i = 0, ends on top. The angle goes from 0.19 radians, slightly
                // downwards, to -0.95, steeply up.
                for (int i = 3; i >= 0; --i) {
                    const float ang = -0.95f + i * 0.38f;
                    const float len = RX * (1.05f - i * 0.13f);
                    const Vec2 dir{s * std::cos(ang), std::sin(ang)};
                    // The centre lies 0.55 len from the root and the half length is 0.55 len too,
                    // so each feather begins at the root.
                    const Vec2 mid = root + dir * (len * 0.55f);
                    const Shape feather = Shape::Ellipse(mid, len * 0.55f, f.U(8.5f - i * 0.6f))
                                              .Rotated(s > 0 ? ang : -ang, mid);
                    FillShaded(p, feather, kWhite.Mix(g.accent, 0.18f + 0.06f * i), g.ink, f.line,
                               {.dark = 0.2f, .shade = 0.3f, .shine = 0.3f});
                }
            }
            return;
        }
        case BackKind::FairyWings: {
            for (float s : {-1.0f, 1.0f}) {
                const Vec2 up{c.x + s * RX * 1.0f, c.y - RY * 0.6f},
                    lo{c.x + s * RX * 0.9f, c.y + RY * 0.12f};
                const Shape upper = Shape::Ellipse(up, RX * 0.6f, RY * 0.36f).Rotated(s * -0.55f, up);
                const Shape lower = Shape::Ellipse(lo, RX * 0.4f, RY * 0.24f).Rotated(s * 0.45f, lo);
                // The lower wing comes first, so the upper one overlaps it.
                for (const Shape& w : {lower, upper}) {
                    p.Fill(w, Paint::Radial(c, RX * 1.8f, g.accent.Lighter(0.7f).WithAlpha(0.9f),
                                            g.accent.Lighter(0.25f).WithAlpha(0.85f)));
                    p.Fill(w.Offset(-f.U(3.5f)).Ring(f.U(1.2f)), kWhite.WithAlpha(0.6f));
                    p.Stroke(w, f.line, g.ink);
                }
            }
            return;
        }
    }
}

// The tail is on the right side only, which makes the figure lopsided; FillCanvas makes up for
// that with its shift. Its root is inside the body and is covered later.
void PaintTail(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    const Vec2 c = f.centre;
    const float RX = std::min(f.rx, f.U(36)), RY = f.ry;
    const Vec2 base{c.x + RX * 0.6f, c.y + RY * 0.5f}, tip{c.x + RX * 1.4f, c.y - RY * 0.2f};
    const Shape tail = Horn(base, {c.x + RX * 1.5f, c.y + RY * 0.75f}, tip, f.U(11));
    FillShaded(p, tail, g.skin, g.ink, f.line, {.shine = 0.2f});
    // The remainder picks the tip: 0 a spade, 1 a ball, 2 none. It comes from detail, so it
    // doesn't disturb any random stream.
    switch (g.detail % 3) {
        case 0: {  // a spade tip
            const Shape spade = SoftPolygon({{tip.x - f.U(7), tip.y + f.U(4)},
                                             {tip.x + f.U(6), tip.y + f.U(3)},
                                             {tip.x + f.U(1), tip.y - f.U(10)}},
                                            f.U(1.5f));
            FillShaded(p, spade, g.accent, g.ink, f.line);
            break;
        }
        case 1:
            FillShaded(p, Shape::Circle(tip, f.U(6.5f)), g.pattern.Lighter(0.3f), g.ink, f.line);
            break;
        default:
            break;
    }
}

void PaintFeet(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    // These two bodies end in bumps of their own along the bottom.
    if (g.body == BodyKind::Jelly || g.body == BodyKind::Fluff) return;
    const Vec2 c = f.centre;
    for (float s : {-1.0f, 1.0f}) {
        const Shape foot =
            Shape::Ellipse({c.x + s * f.rx * 0.42f, c.y + f.ry * 0.94f}, f.rx * 0.24f, f.ry * 0.15f);
        FillShaded(p, foot, g.skin.Darker(0.12f), g.ink, f.line, {.shine = 0.2f});
    }
}

void PaintArms(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    if (!g.arms) return;
    const Vec2 c = f.centre;
    const float wave = (g.detail >> 8) % 4 == 0 ? 1.0f : 0.0f;  // one in four waves hello
    for (float s : {-1.0f, 1.0f}) {
        // Only the right arm waves; its hand goes from 0.6 ry below the centre to 0.3 ry above it.
        const bool up = s > 0 && wave > 0;
        const Vec2 shoulder{c.x + s * f.rx * 0.62f, c.y + f.ry * 0.3f};
        const Vec2 hand = up ? Vec2{c.x + s * f.rx * 1.12f, c.y - f.ry * 0.3f}
                             : Vec2{c.x + s * f.rx * 1.1f, c.y + f.ry * 0.6f};
        const Shape arm = Shape::Capsule(shoulder, hand, f.rx * 0.12f, f.rx * 0.16f);
        FillShaded(p, arm, g.skin, g.ink, f.line, {.shine = 0.3f});
    }
}

void PaintPattern(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    const Vec2 c = f.centre;
    // Drawn in slightly from the edge, so that a pattern ends under the outline stroked after it.
    const Shape inside = f.body.Offset(-f.line * 0.3f);
    // A fresh stream from detail: the spots fall in the same places on each painting, the trial
    // drawing included. Using another stream here would make them change from picture to picture.
    ArtRandom r(g.detail);
    switch (g.patternKind) {
        case PatternKind::None:
            return;
        case PatternKind::Belly: {
            const Shape belly =
                Shape::Ellipse({c.x, c.y + f.ry * 0.42f}, f.rx * 0.58f, f.ry * 0.5f).Intersect(inside);
            p.Fill(belly,
                   Paint::Linear({c.x, c.y}, {c.x, c.y + f.ry}, g.skin.Lighter(0.55f), g.skin.Lighter(0.3f)),
                   {.feather = 0.4f});
            return;
        }
        case PatternKind::Spots: {
            int placed = 0;
            // Throws random spots and keeps those that fit, up to five. The limit of 40 tries ends
            // the loop on a body with little room, which then gets fewer spots.
            for (int tries = 0; tries < 40 && placed < 5; ++tries) {
                // Braces evaluate from left to right, so x is drawn before y with every compiler;
                // as arguments of an ordinary call the order would be open.
                const Vec2 q{c.x + r.Range(-1.0f, 1.0f) * f.rx, c.y + r.Range(-1.0f, 1.0f) * f.ry};
                const float rad = f.U(r.Range(3.5f, 7.5f));
                const Vec2 d = q - f.face;
                if (std::sqrt(d.x * d.x + d.y * d.y) < f.faceWidth * 0.85f + rad)
                    continue;  // keep the face clear
                // Distance is negative inside, so the spot's centre must lie at least a fifth of
                // its radius within the body. What still sticks out is clipped.
                if (f.body.Distance(q) > -rad * 0.2f) continue;
                p.Fill(Shape::Circle(q, rad).Intersect(inside), g.pattern,
                       {.feather = 0.3f, .opacity = 0.9f});
                ++placed;
            }
            return;
        }
        case PatternKind::Stripes: {
            for (int i = 0; i < 3; ++i) {
                const float y = c.y - f.ry * 0.25f + i * f.ry * 0.32f;
                // The wedge starts outside the body at 1.2 rx and narrows to a point at 0.66 rx,
                // so the stripes come in from both sides and leave the middle free.
                const Shape wedge = Shape::Polygon({{c.x - f.rx * 1.2f, y - f.U(4.5f)},
                                                    {c.x - f.rx * 1.2f, y + f.U(4.5f)},
                                                    {c.x - f.rx * 0.66f, y + f.U(1)}});
                p.Fill(wedge.MirroredX(c.x).Intersect(inside), g.pattern, {.feather = 0.3f});
            }
            return;
        }
        case PatternKind::TwoTone: {
            // The top of a large circle: its centre is 2.05 ry down and its radius 1.45 ry, so the
            // colour begins 0.6 ry below the middle with a gently arched edge.
            const Shape low = Shape::Circle({c.x, c.y + f.ry * 2.05f}, f.ry * 1.45f).Intersect(inside);
            p.Fill(low,
                   Paint::Linear({c.x, c.y + f.ry * 0.5f}, {c.x, c.y + f.ry}, g.pattern,
                                 g.pattern.Darker(0.15f)),
                   {.feather = 0.4f});
            return;
        }
    }
}

void PaintAura(Image& img, const CreatureGenes& g, const CreatureFrame& f) {
    Painter p(img);
    const Vec2 c{f.centre.x, f.centre.y - f.ry * 0.25f};
    // The glow fades out by its reach; kept within the canvas, it is never cut off hard.
    const float edge = std::min({c.x, c.y, f.canvas * 128 - c.x, f.canvas * 128 - c.y});
    // For a centre 45 units from the nearest side the reach is at most 51 units, so the last 6,
    // where the glow has almost faded out, may pass the edge.
    const float reach = std::min(f.U(58), edge + f.canvas * 6);
    const Color glow = g.boss ? g.accent.Darker(0.2f) : g.accent.Lighter(0.45f);
    // The figure is already on the image, so rays and disc are blended behind it. The disc comes
    // after the rays and thus lies behind those too.
    const engine::paint::FillStyle behind{
        .feather = f.U(2), .opacity = 0.55f, .blend = engine::paint::Blend::Behind};
    for (int i = 0; i < 12; ++i) {
        const float a = i * kPi / 6 + 0.13f;
        const Vec2 d{std::cos(a), std::sin(a)}, t{-d.y, d.x};
        p.Fill(Shape::Polygon(
                   {c + t * f.U(3), c - t * f.U(3), c + d * reach + t * f.U(9), c + d * reach - t * f.U(9)})
                   .Intersect(Shape::Circle(c, reach)),
               Paint::Radial(c, reach, glow, glow.WithAlpha(0)), behind);
    }
    p.Fill(Shape::Circle(c, reach),
           Paint::Radial(c, reach, {{0.0f, glow}, {0.6f, glow.WithAlpha(0.7f)}, {1.0f, glow.WithAlpha(0)}}),
           {.blend = engine::paint::Blend::Behind});
}

void PaintSparkles(Image& img, const CreatureGenes& g, const CreatureFrame& f) {
    static constexpr Vec2 kSpots[] = {{17, 24}, {111, 36}, {108, 104}, {19, 92}, {111, 70}, {16, 58}};
    Painter p(img);
    // detail picks the starting place, so creatures with the same number of twinkles don't all
    // wear them in the same spots.
    const int first = int(g.detail % 6);
    for (int j = 0; j < std::min(g.sparkles, 4); ++j) {
        // Steps of two visit every other place. The fourth step would return to the first, so it
        // gets 1 more: from 0 the places are 0, 2, 4 and 1. A fifth would need another rule, hence
        // the limit of 4.
        const int i = (first + j * 2 + (j >= 3 ? 1 : 0)) % 6;
        // Twinkles sit around the canvas's edge, whatever the creature's size.
        const float size = f.canvas * (i % 2 == 0 ? 8.0f : 6.0f);
        Twinkle(p, {f.canvas * kSpots[i].x, f.canvas * kSpots[i].y}, size,
                i % 2 == 0 ? Color::Hex(0xfff4b0) : kWhite);
    }
}

// The creature itself, without the glow and twinkles that surround it.
void PaintFigure(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    PaintBack(p, g, f);
    if (g.tail) PaintTail(p, g, f);
    PaintHeadFeatures(p, g, f);
    PaintFeet(p, g, f);
    PaintArms(p, g, f);  // behind the body: only the hands peek out
    // Filled without an outline, so that the pattern can go on before the edge is stroked over it.
    FillShaded(p, f.body, g.skin, g.ink, 0.0f);
    PaintPattern(p, g, f);
    p.Stroke(f.body, f.line, g.ink);
    PaintFace(p, g, f);
    PaintHeadwear(p, g, f);
}

// Where the figure reaches when drawn at its own size on a 128-unit canvas, in those units.
Box FigureBounds(const CreatureGenes& g) {
    constexpr int kProbe = 64;  // a quarter of the pixels is plenty to find the edges
    Image probe(kProbe, kProbe);
    Painter p(probe);
    const float unit = 128.0f / kProbe;
    // Same layout at zoom 1 with the body's bottom at 118 / 2 = 59 pixels. FillCanvas counts on
    // that height, so both must use kBodyBottom.
    const CreatureFrame f = Layout(g, kProbe, {1.0f, kBodyBottom / unit});
    PaintFigure(p, g, f);
    // Included because the finished picture has this outline too. Glow and twinkles are left out,
    // so they don't make a monster smaller.
    engine::paint::AddOutline(probe, f.U(1.2f), g.ink);
    // Starts inside out, so that the first pixel found sets all four sides and a blank drawing
    // stays empty. The upper sides take x + 1 and y + 1 to include the whole pixel.
    Box b{float(kProbe), float(kProbe), -1.0f, -1.0f};
    for (int y = 0; y < kProbe; ++y)
        for (int x = 0; x < kProbe; ++x)
            if (probe.pixel(x, y)[3] > 24) {
                b.minX = std::min(b.minX, float(x)), b.maxX = std::max(b.maxX, float(x + 1));
                b.minY = std::min(b.minY, float(y)), b.maxY = std::max(b.maxY, float(y + 1));
            }
    // With nothing to measure, the whole canvas stands in, which gives FillCanvas plain finite
    // numbers.
    if (b.Empty()) return {0, 0, 128, 128};
    return {b.minX * unit, b.minY * unit, b.maxX * unit, b.maxY * unit};
}

// A monster fills its canvas: the figure grows about its feet until it meets the canvas's sides or
// its height, less a margin, and then takes the share its tier allows (babies are smaller). Its
// feet rest on the same line for every monster, so that all of them stand alike on their places;
// a tail on one side moves the body a little the other way, so that the whole figure is centred.
Placing FillCanvas(const CreatureGenes& g, int size) {
    constexpr float kMargin = 3.0f, kFeetLine = 128.0f - kMargin;
    const Box b = FigureBounds(g);
    // The tighter of the two directions decides. The lower limit of 1 keeps the division sound for
    // a very thin figure.
    const float fit = std::min((128.0f - 2 * kMargin) / std::max(b.maxX - b.minX, 1.0f),
                               (128.0f - 2 * kMargin) / std::max(b.maxY - b.minY, 1.0f));
    const float zoom = fit * (0.8f + 0.2f * g.rank);
    // The figure's lowest point (its feet) goes to the feet line.
    const float bottom = kFeetLine - zoom * (b.maxY - kBodyBottom);
    const float shift = -zoom * ((b.minX + b.maxX) / 2 - 64.0f);
    const float k = size / 128.0f;
    // Up to here everything is in 128-unit measures; Layout expects pixels for these two.
    return {zoom, bottom * k, shift * k};
}

}  // namespace

// A monster is painted twice, small for measuring and then at the wanted size. A boss skips the
// measuring and stands at zoom 1 on its own line, so its size comes from its genes alone.
Image PaintCreature(const CreatureGenes& g, int size) {
    Image img(size, size);
    Painter p(img);
    const Placing at = g.boss ? Placing{1.0f, size * kBossBodyBottom / 128.0f} : FillCanvas(g, size);
    const CreatureFrame f = Layout(g, size, at);
    PaintFigure(p, g, f);
    // Has to come before the glow and twinkles, so that it works on the figure alone. Both of
    // those are then added to the outlined picture.
    engine::paint::AddOutline(img, f.U(1.2f), g.ink);
    if (g.aura) PaintAura(img, g, f);
    PaintSparkles(img, g, f);
    return img;
}

}  // namespace art
