
/*
 * Paints what grows from a creature's head and what sits on it. There are two entry points because
 * the parts belong at different depths: PaintHeadFeatures runs before the body is filled, so the
 * body hides the sunken roots of ears and horns, while PaintHeadwear runs after the face. Both
 * place parts sideways by the face's centre and width and ask the frame's TopAt for the height of
 * the body's edge, so that they follow the different body shapes.
 */
#include "engine/paint/paint.hpp"
#include "engine/paint/paint_shape.hpp"
#include "game/art/art_kit.hpp"
#include "game/art/creature_frame.hpp"
#include "game/art/creature_genes.hpp"

namespace art {

namespace {

const Color kInnerEar = Color::Hex(0xffa6c1);

void PaintAntennae(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    const Vec2 c = f.face;
    const float fw = f.faceWidth;
    // s picks the side and spread scales the sideways offsets. With both at 0 the base, control
    // point and tip share one x, which gives the one-eyed creature a single upright antenna.
    auto one = [&](float s, float spread) {
        const float bx = c.x + s * fw * 0.28f * spread;
        // The root starts 4 units below the body's edge, so no gap shows once the body is painted
        // over it.
        const Vec2 base{bx, f.TopAt(bx) + f.U(4)};
        const Vec2 tip{c.x + s * fw * 0.62f * spread, base.y - f.U(24)};
        // The control point lies nearer the middle than the base (0.12 against 0.28 face widths),
        // so the stalk first leans inwards and then sweeps out to its tip at 0.62.
        const Vec2 ctrl{c.x + s * fw * 0.12f * spread, base.y - f.U(18)};
        const Shape stalk = Shape::Polyline(engine::paint::BezierPoints(base, ctrl, tip, 12), f.U(3.4f));
        p.FillOutlined(stalk, g.skin.Darker(0.12f), g.ink, f.line * 0.8f);
        FillShaded(p, Shape::Circle(tip, f.U(5.8f)), g.accent, g.ink, f.line);
    };
    if (g.eyes == 1) {
        one(0.0f, 0.0f);
    } else {
        one(-1.0f, 1.0f);
        one(1.0f, 1.0f);
    }
}

void PaintEars(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    const Vec2 c = f.face;
    const float fw = f.faceWidth;
    // The lowest bit of detail decides, so both ears match and a creature keeps its ear shape each
    // time it is painted.
    const bool pointy = (g.detail & 1u) != 0;
    for (float s : {-1.0f, 1.0f}) {
        const float x = c.x + s * fw * 0.6f, top = f.TopAt(x);
        Shape ear, inner;
        if (pointy) {
            const Vec2 a{c.x + s * fw * 0.22f, top + f.U(10)}, b{c.x + s * fw * 0.95f, top + f.U(10)};
            const Vec2 tip{c.x + s * fw * 0.8f, top - f.U(16)};
            ear = SoftPolygon({a, b, tip}, f.U(2.5f));
            // The inner ear's corners are blends of the outer ones: two lie 45 and 40 percent of
            // the way from the foot corners to the tip, the first nudged outwards and down, and
            // the third 80 percent of the way up from the middle of the foot. It therefore follows
            // the outer ear if that is reshaped.
            inner = SoftPolygon({a * 0.55f + tip * 0.45f + Vec2{s * f.U(3), f.U(6)}, b * 0.6f + tip * 0.4f,
                                 tip * 0.8f + (a * 0.5f + b * 0.5f) * 0.2f},
                                f.U(1.5f));
        } else {
            const Vec2 ec{x, top + f.U(2)};
            ear = Shape::Circle(ec, fw * 0.27f);
            inner = Shape::Circle({ec.x, ec.y - f.U(1)}, fw * 0.15f);
        }
        FillShaded(p, ear, g.skin, g.ink, f.line);
        p.Fill(inner, kInnerEar, {.opacity = 0.9f});
    }
}

// Serves Nubs, RamHorns and plain Horns, which differ in root position, curve and width; s mirrors
// the sideways offsets for the left horn.
void PaintHorns(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    const Vec2 c = f.face;
    const float fw = f.faceWidth;
    for (float s : {-1.0f, 1.0f}) {
        const float bx = c.x + s * fw * (g.head == HeadKind::RamHorns ? 0.5f : 0.4f);
        const float y0 = f.TopAt(bx);
        Shape horn;
        switch (g.head) {
            case HeadKind::Nubs:
                horn = Horn({bx, y0 + f.U(5)}, {bx + s * f.U(3), y0 - f.U(4)},
                            {bx + s * f.U(6), y0 - f.U(11)}, f.U(12));
                break;
            case HeadKind::RamHorns:
                // The control point is far out and 20 units up while the tip ends 16 units below
                // the edge of the body, so the horn curls outwards and back down beside the head.
                horn = Horn({bx, y0 + f.U(6)}, {c.x + s * fw * 1.3f, y0 - f.U(20)},
                            {c.x + s * fw * 1.08f, y0 + f.U(16)}, f.U(15));
                break;
            default:
                horn = Horn({bx, y0 + f.U(6)}, {bx + s * f.U(6), y0 - f.U(14)},
                            {bx + s * f.U(16), y0 - f.U(26)}, f.U(14));
                break;
        }
        FillShaded(p, horn, g.horn, g.ink, f.line, {.shade = 0.3f});
    }
}

void PaintUnicornHorn(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    const Vec2 c = f.face;
    const float y0 = f.TopAt(c.x);
    const Vec2 base{c.x, y0 + f.U(7)}, tip{c.x + f.U(4), y0 - f.U(30)};
    // With the control point halfway between base and tip the curve is a straight line, so the
    // horn tapers without bending.
    const Shape horn = Horn(base, (base + tip) * 0.5f, tip, f.U(15));
    // A line width of 0 leaves the outline for later: the spiral bands go on first, and the stroke
    // at the end then covers their cut ends.
    FillShaded(p, horn, g.metal, g.metalInk, 0.0f);
    for (int i = 1; i <= 3; ++i) {  // the spiral
        const float t = i / 4.5f;
        const Vec2 q = base + (tip - base) * t;
        // Half of the 15-unit base width, shrinking linearly to the tip: at t = 0.22, 0.44 and
        // 0.67 the bands reach about 5.8, 4.2 and 2.5 units to each side. They slant up to the
        // right and are clipped to the horn.
        const float w = f.U(7.5f) * (1 - t);
        p.Fill(Shape::Capsule({q.x - w, q.y + f.U(2)}, {q.x + w, q.y - f.U(2)}, f.U(1)).Intersect(horn),
               g.metalInk.WithAlpha(0.6f));
    }
    p.Stroke(horn, f.line, g.ink);
}

}  // namespace

void PaintHeadFeatures(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    switch (g.head) {
        case HeadKind::None:
            break;
        case HeadKind::Antennae:
            PaintAntennae(p, g, f);
            break;
        case HeadKind::Ears:
            PaintEars(p, g, f);
            break;
        case HeadKind::Unicorn:
            PaintUnicornHorn(p, g, f);
            break;
        // Nubs, Horns and RamHorns arrive here; a new HeadKind without a case of its own would be
        // painted as plain horns.
        default:
            PaintHorns(p, g, f);
            break;
    }
}

void PaintHeadwear(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    const Vec2 c = f.face;
    // Three units below the top of the body at the face's middle, so that a crown or tiara sits on
    // the head instead of touching it at one point.
    const float y0 = f.TopAt(c.x) + f.U(3);
    switch (g.crown) {
        case CrownKind::None:
            return;
        case CrownKind::Halo: {
            const Shape halo =
                Shape::Ellipse({c.x, y0 - f.U(16)}, f.faceWidth * 0.55f, f.U(6)).Ring(f.U(4.5f));
            // The glow goes first, so that the ring painted next stays crisp on top of it.
            Glow(p, {c.x, y0 - f.U(16)}, f.faceWidth * 0.8f, g.metal.Lighter(0.4f), 0.5f);
            // The gradient spans y0 - 22 to y0 - 10, which is the halo's centre at y0 - 16 plus
            // and minus its 6-unit half height.
            p.Fill(halo,
                   Paint::Linear({c.x, y0 - f.U(22)}, {c.x, y0 - f.U(10)}, g.metal.Lighter(0.5f), g.metal));
            p.Stroke(halo, f.line * 0.7f, g.metalInk);
            return;
        }
        case CrownKind::Tiara: {
            const float w = f.faceWidth * 0.62f, h = f.U(14);
            const Shape tiara = SoftPolygon({{c.x - w * 0.5f, y0 + f.U(2)},
                                             {c.x - w * 0.35f, y0 - h * 0.45f},
                                             {c.x, y0 - h},
                                             {c.x + w * 0.35f, y0 - h * 0.45f},
                                             {c.x + w * 0.5f, y0 + f.U(2)}},
                                            f.U(1.5f));
            FillShaded(p, tiara, g.metal, g.metalInk, f.line * 0.8f, {.shade = 0.25f});
            // Placed 35 percent of the way up, under the middle peak, where the tiara is tall
            // enough to hold it.
            Gem(p, {c.x, y0 - h * 0.35f}, f.U(5), g.accent, g.metalInk, f.line * 0.5f);
            return;
        }
        case CrownKind::Crown: {
            const float w = f.faceWidth * 0.86f, h = f.U(22);
            // Seven points from lower left to lower right. The outer peaks stand at 0.55 w while
            // the foot ends at 0.5 w, which flares the crown, and the middle peak is the highest
            // at 1.05 h.
            const Shape crown = SoftPolygon({{c.x - w * 0.5f, y0 + f.U(4)},
                                             {c.x - w * 0.55f, y0 - h * 0.85f},
                                             {c.x - w * 0.24f, y0 - h * 0.35f},
                                             {c.x, y0 - h * 1.05f},
                                             {c.x + w * 0.24f, y0 - h * 0.35f},
                                             {c.x + w * 0.55f, y0 - h * 0.85f},
                                             {c.x + w * 0.5f, y0 + f.U(4)}},
                                            f.U(1.5f));
            FillShaded(p, crown, g.metal, g.metalInk, 0.0f, {.shade = 0.3f});
            // The darker band runs from 3 units above y0 to 3 below and is clipped to the crown.
            // It comes between the fill and the stroke so that the outline stays whole.
            p.Fill(Shape::RoundRect(c.x - w * 0.5f, y0 - f.U(3), w, f.U(6), f.U(2)).Intersect(crown),
                   g.metal.Darker(0.15f));
            p.Stroke(crown, f.line * 0.9f, g.metalInk);
            for (float s : {-1.0f, 0.0f, 1.0f}) {
                // These repeat the peak positions in the crown's outline above, 0.55 w and 0.85 h
                // at the sides and 1.05 h in the middle; change both together or the balls leave
                // their peaks.
                const float tipX = c.x + s * w * (s == 0 ? 0 : 0.55f),
                            tipY = s == 0 ? y0 - h * 1.05f : y0 - h * 0.85f;
                FillShaded(p, Shape::Circle({tipX, tipY}, f.U(3.2f)), g.metal.Lighter(0.3f), g.metalInk,
                           f.line * 0.6f);
            }
            Gem(p, {c.x, y0}, f.U(4.5f), Color::Hex(0xe8244a), g.metalInk, f.line * 0.5f);
            for (float s : {-1.0f, 1.0f})
                Gem(p, {c.x + s * w * 0.3f, y0}, f.U(3.2f), Color::Hex(0x2f8cff), g.metalInk, f.line * 0.5f);
            return;
        }
    }
}

}  // namespace art
