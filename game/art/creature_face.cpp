
/*
 * Draws a creature's face over its body, back to front: cheeks, then eyes, then mouth. PaintFace
 * turns the face centre and width of the frame into a position and size for each part, and the eye
 * and mouth painters express their shapes as fractions of that size, so a face keeps its
 * proportions at every scale. Outline widths come from the frame's line instead. Y grows
 * downwards, and a later fill covers an earlier one, so the order of the calls matters.
 */
#include <vector>

#include "engine/paint/paint.hpp"
#include "engine/paint/paint_shape.hpp"
#include "game/art/art_kit.hpp"
#include "game/art/creature_frame.hpp"
#include "game/art/creature_genes.hpp"

namespace art {

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kMouth = Color::Hex(0x6e1830);
const Color kTongue = Color::Hex(0xff7d9c);
const Color kBlush = Color::Hex(0xff5f8f);

// A half plane above the line from a to b, as a big polygon.
Shape Above(Vec2 a, Vec2 b, float reach) {
    // Subtracting reach moves up the picture. It has to exceed the height of the eye, or the lid
    // cut from this shape would leave a strip of white on top.
    return Shape::Polygon({a, b, {b.x, b.y - reach}, {a.x, a.y - reach}});
}

// er is the eye's radius; side is -1 for a left eye and 1 for a right one, and only the boss's lid
// and brow use it.
void PaintEye(Painter& p, const CreatureGenes& g, const CreatureFrame& f, Vec2 c, float er, float side) {
    const float line = f.line;
    if (g.eye == EyeKind::Happy) {  // closed, smiling eyes
        // The control point pulls the middle of the arc up to about 0.3 er above the centre.
        // Returning here also means that a happy eye gets no lid or brow, even on a boss.
        const auto arc =
            engine::paint::BezierPoints({c.x - er * 0.75f, c.y + er * 0.25f}, {c.x, c.y - er * 0.85f},
                                        {c.x + er * 0.75f, c.y + er * 0.25f}, 12);
        p.Fill(Shape::Polyline(arc, line * 1.4f), g.ink);
        return;
    }
    const bool oval = g.eye == EyeKind::Oval;
    const Shape sclera = Shape::Ellipse(c, er * (oval ? 0.8f : 0.93f), er * (oval ? 1.12f : 1.0f));
    p.Fill(sclera, Paint::Linear({c.x, c.y - er}, {c.x, c.y + er}, kWhite, Color::Hex(0xdde4f4)));
    const bool sparkly = g.eye == EyeKind::Sparkly;
    // The look shifts the iris by at most 0.28 er sideways. A round eye's iris then reaches 0.28 +
    // 0.62 = 0.90 er, inside the white's 0.93, but a sparkly one reaches 1.0, which is why iris
    // and pupil are clipped to the white.
    const Vec2 ic{c.x + g.look.x * er * 0.28f, c.y + g.look.y * er * 0.22f};
    const float ir = er * (sparkly ? 0.72f : 0.62f);
    p.Fill(Shape::Circle(ic, ir).Intersect(sclera),
           Paint::Radial({ic.x - ir * 0.3f, ic.y - ir * 0.4f}, ir * 1.5f,
                         {{0, g.iris.Lighter(0.35f)}, {0.5f, g.iris}, {1, g.iris.Darker(0.4f)}}));
    p.Fill(Shape::Circle(ic, er * 0.34f).Intersect(sclera), g.ink.Darker(0.5f));
    if (sparkly) {
        // The highlights hang on the iris centre, so they follow the look. The big one sits at the
        // upper left to match the light of the other parts.
        p.Fill(Star({ic.x - er * 0.22f, ic.y - er * 0.25f}, er * 0.3f, er * 0.09f, 4), kWhite);
    } else {
        p.Fill(Shape::Circle({ic.x - er * 0.27f, ic.y - er * 0.3f}, er * 0.23f), kWhite);
    }
    p.Fill(Shape::Circle({ic.x + er * 0.22f, ic.y + er * 0.24f}, er * 0.1f), kWhite);
    p.Stroke(sclera, line, g.ink);

    // Lids: sleepy ones droop level, a boss frowns towards the middle.
    Shape lid;
    if (g.boss) {
        // The outer end is higher than the inner one, so the lid's edge slopes down towards the
        // nose. Growing the white by half a line lets the lid reach over the eye's outline.
        const Vec2 outer{c.x + side * er * 1.4f, c.y - er * 1.0f},
            inner{c.x - side * er * 1.4f, c.y - er * 0.15f};
        lid = Above(outer, inner, er * 3).Intersect(sclera.Offset(line * 0.5f));
    } else if (g.eye == EyeKind::Sleepy) {
        lid = Above({c.x - er * 2, c.y - er * 0.45f}, {c.x + er * 2, c.y - er * 0.38f}, er * 3)
                  .Intersect(sclera.Offset(line * 0.5f));
    }
    // An eye that is neither a boss's nor sleepy leaves lid as the default Shape, and nothing is
    // drawn for it.
    if (lid.Valid()) {
        FillShaded(p, lid, g.skin, g.ink, line, {.shade = 0.0f, .shine = 0.0f});
    }
    if (g.boss) {
        // The brow comes after the lid, which would otherwise cover part of it.
        const Vec2 a{c.x + side * er * 1.15f, c.y - er * 1.45f}, b{c.x - side * er * 0.95f, c.y - er * 0.8f};
        p.Fill(Shape::Capsule(a, b, line * 1.3f, line * 0.9f), g.ink);
    }
}

// m is the middle of the mouth's upper edge and mw its nominal width. Smile, Kitty and Oh are
// finished inside the switch; Grin, Fangs and Toothy go on to the open mouth below.
void PaintMouth(Painter& p, const CreatureGenes& g, const CreatureFrame& f, Vec2 m, float mw) {
    const float line = f.line;
    switch (g.mouth) {
        case MouthKind::Smile: {
            const auto arc =
                engine::paint::BezierPoints({m.x - mw * 0.5f, m.y - mw * 0.06f}, {m.x, m.y + mw * 0.5f},
                                            {m.x + mw * 0.5f, m.y - mw * 0.06f}, 14);
            p.Fill(Shape::Polyline(arc, line * 1.2f), g.ink);
            return;
        }
        case MouthKind::Kitty: {
            p.Fill(SoftPolygon({{m.x - mw * 0.1f, m.y - mw * 0.2f},
                                {m.x + mw * 0.1f, m.y - mw * 0.2f},
                                {m.x, m.y - mw * 0.06f}},
                               line * 0.3f),
                   kTongue.Darker(0.1f));
            // Only the left half of the lip is spelled out, and mirroring about m.x supplies the
            // right one.
            const auto arc = engine::paint::BezierPoints(
                {m.x - mw * 0.42f, m.y}, {m.x - mw * 0.21f, m.y + mw * 0.4f}, {m.x, m.y - mw * 0.02f}, 10);
            p.Fill(Shape::Polyline(arc, line * 1.1f).MirroredX(m.x), g.ink);
            return;
        }
        case MouthKind::Oh: {
            const Shape o = Shape::Ellipse({m.x, m.y + mw * 0.1f}, mw * 0.17f, mw * 0.21f);
            p.Fill(o, kMouth);
            // The tongue would reach 0.36 mw below m, past the mouth's bottom at 0.31, so it is
            // clipped.
            p.Fill(Shape::Ellipse({m.x, m.y + mw * 0.27f}, mw * 0.13f, mw * 0.09f).Intersect(o), kTongue);
            p.Stroke(o, line, g.ink);
            return;
        }
        default:
            break;
    }
    // Open mouths: a flat top, a round bottom.
    const bool toothy = g.mouth == MouthKind::Toothy;
    // A toothy mouth is wider but flatter for its width: with mw = 10 it is 13 wide and its lower
    // curve dips 4.9, against 10 and 4.5 for the others.
    const float w = toothy ? mw * 1.3f : mw;
    const float depth = toothy ? 0.75f : 0.9f;
    std::vector<Vec2> pts =
        engine::paint::BezierPoints({m.x - w * 0.5f, m.y}, {m.x, m.y + w * 0.12f}, {m.x + w * 0.5f, m.y}, 12);
    const auto bottom =
        engine::paint::BezierPoints({m.x + w * 0.5f, m.y}, {m.x, m.y + w * depth}, {m.x - w * 0.5f, m.y}, 16);
    // The lower curve runs back from right to left, so the points go once round the edge. Its two
    // ends repeat the corners of the upper curve and are left out.
    pts.insert(pts.end(), bottom.begin() + 1, bottom.end() - 1);
    const Shape mouth = SoftPolygon(pts, line * 0.4f);
    p.Fill(mouth, Paint::Linear({m.x, m.y}, {m.x, m.y + w * 0.5f}, kMouth.Darker(0.3f), kMouth));
    p.Fill(Shape::Ellipse({m.x + w * 0.08f, m.y + w * 0.5f}, w * 0.28f, w * 0.2f).Intersect(mouth), kTongue);
    auto tooth = [&](float x, float y, float half, float len) {
        const Shape t =
            Shape::Polygon({{x - half, y}, {x + half, y}, {x, y + len}}).Intersect(mouth.Offset(line));
        p.Fill(t, kWhite);
        p.Stroke(t, line * 0.5f, g.ink);
    };
    if (g.mouth == MouthKind::Fangs) {
        for (float s : {-1.0f, 1.0f}) tooth(m.x + s * w * 0.24f, m.y + w * 0.05f, w * 0.09f, w * 0.24f);
    } else if (toothy) {
        // The offsets are -0.3, -0.1, 0.1 and 0.3 w. Each tooth is 0.16 w wide, which leaves gaps
        // of 0.04 w.
        for (int i = 0; i < 4; ++i) tooth(m.x + (i - 1.5f) * w * 0.2f, m.y + w * 0.06f, w * 0.08f, w * 0.17f);
        for (float s : {-1.0f, 1.0f}) {
            // The two lower teeth point up from 0.345 w below m, just above the lowest point of
            // the mouth at 0.375 w.
            const float x = m.x + s * w * 0.16f, y = m.y + w * depth * 0.46f;
            const Shape t = Shape::Polygon({{x - w * 0.06f, y}, {x + w * 0.06f, y}, {x, y - w * 0.13f}});
            p.Fill(t, kWhite);
            p.Stroke(t, line * 0.5f, g.ink);
        }
    }
    // The outline comes last so that it covers the roots of the teeth and the edge of the tongue.
    p.Stroke(mouth, line, g.ink);
}

}  // namespace

void PaintFace(Painter& p, const CreatureGenes& g, const CreatureFrame& f) {
    const Vec2 c = f.face;
    const float fw = f.faceWidth;
    if (g.cheeks) {
        const Shape cheek =
            Shape::Ellipse({c.x - fw * 0.62f, c.y + fw * 0.3f}, fw * 0.17f, fw * 0.1f).MirroredX(c.x);
        p.Fill(cheek.Intersect(f.body), kBlush, {.feather = f.U(1.5f), .opacity = 0.5f});
    }
    float mouthY = c.y + fw * 0.42f;
    // A single eye is larger and reaches lower, to 0.34 fw below the centre at eyeSize 1, so its
    // mouth moves down to 0.56 fw. It has no outer side; passing -1 makes a boss's lid and brow
    // slant down to the right.
    if (g.eyes == 1) {
        PaintEye(p, g, f, {c.x, c.y - fw * 0.1f}, fw * 0.44f * g.eyeSize, -1.0f);
        mouthY = c.y + fw * 0.56f;
    } else if (g.eyes == 3) {
        for (float s : {-1.0f, 1.0f})
            PaintEye(p, g, f, {c.x + s * fw * 0.45f, c.y + fw * 0.04f}, fw * 0.23f * g.eyeSize, s);
        PaintEye(p, g, f, {c.x, c.y - fw * 0.38f}, fw * 0.24f * g.eyeSize, -1.0f);
        mouthY = c.y + fw * 0.5f;
    } else {
        // Any count other than 1 or 3 is painted as two eyes.
        for (float s : {-1.0f, 1.0f})
            PaintEye(p, g, f, {c.x + s * fw * 0.42f, c.y - fw * 0.08f}, fw * 0.31f * g.eyeSize, s);
        mouthY = c.y + fw * 0.45f;
    }
    PaintMouth(p, g, f, {c.x, mouthY}, fw * 0.6f);
}

}  // namespace art
