/*
 * Paints the small pictures of the game: gift boxes, coins, rubies, badges and the named icons.
 * Each starts on an empty image, stacks its shapes from back to front and passes through Finish
 * for the outer outline. Boxes, badges and most icons use fixed pixel coordinates on a 128 or 64
 * pixel canvas, while coin and ruby are laid out for 64 and scaled to the size asked for.
 * PaintIcon chooses a picture by name, and IconNames lists the names it knows.
 */
#include "game/art/item_art.hpp"

#include <functional>
#include <utility>

#include "engine/paint/paint_shape.hpp"

namespace art {

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xffcf33);
const Color kGoldInk = Color::Hex(0x7a4506);

// Every small picture ends the same way: an outer outline of its ink.
Image Finish(Image img, const Color& ink, float width) {
    // The outline follows whatever is on the image at this moment, so it has to be the last step;
    // only things that should stay without an outline may be drawn afterwards. Callers move their
    // image in, which avoids copying the pixels.
    engine::paint::AddOutline(img, width, ink);
    return img;
}

void Cross(Painter& p, Vec2 c, float r, const Color& ink) {
    // Joining both strokes into one shape makes the ink run round the X instead of across its
    // middle.
    const Shape x = Shape::Capsule({c.x - r, c.y - r}, {c.x + r, c.y + r}, r * 0.22f)
                        .Union(Shape::Capsule({c.x + r, c.y - r}, {c.x - r, c.y + r}, r * 0.22f));
    p.FillOutlined(x, Color::Hex(0xff3b4e), ink, 3);
}

}  // namespace

Image PaintGiftBox(int variant) {
    // Only the parity counts: 0 and 2 give the red box, 1 and 3 the blue one. A negative odd
    // variant leaves -1 as its remainder and so comes out red.
    const bool blue = variant % 2 == 1;
    const Color box = blue ? Color::Hex(0x5b7cfa) : Color::Hex(0xff4d6d);
    const Color ribbon = blue ? Color::Hex(0xff8fc7) : kGold;
    const Color ink = InkFor(box);
    Image img(128, 128);
    Painter p(img);
    const float line = 3.0f;
    // The bow sits behind the lid's top edge.
    for (float s : {-1.0f, 1.0f}) {
        const Vec2 c{64 + s * 17, 34};
        // The loop is an ellipse with a smaller one cut out. Both turn about the same centre, and
        // the sign of s makes the two loops mirror images.
        const Shape loop = Shape::Ellipse(c, 17, 11)
                               .Rotated(s * -0.45f, c)
                               .Subtract(Shape::Ellipse(c, 7, 4).Rotated(s * -0.45f, c));
        FillShaded(p, loop, ribbon, InkFor(ribbon), line);
        const Shape tailRibbon =
            SoftPolygon({{64, 42}, {64 + s * 10, 44}, {64 + s * 20, 60}, {64 + s * 12, 62}}, 1.5f);
        FillShaded(p, tailRibbon, ribbon.Darker(0.1f), InkFor(ribbon), line);
    }
    const Shape body = Shape::RoundRect(22, 56, 84, 62, 9);
    // The outline width is 0 here because dots and ribbon are still to be painted over the body;
    // its outline is stroked after them. The lid is built in the same order.
    FillShaded(p, body, box, ink, 0.0f);
    if (blue) {
        for (int i = 0; i < 6; ++i) {
            // The second row is shifted by 12: the dots sit at x = 32, 62, 92 in the first and 44,
            // 74, 104 in the second. The last one would reach 109, past the box's right edge at
            // 106, hence the clipping.
            const Vec2 d{32.0f + (i % 3) * 30 + (i / 3) * 12, 70.0f + (i / 3) * 26};
            p.Fill(Shape::Circle(d, 5).Intersect(body), box.Lighter(0.35f));
        }
    }
    // The band covers x = 54 to 74 and its gradient spans the same range, so the light side falls
    // on the band's left edge.
    p.Fill(Shape::RoundRect(54, 56, 20, 62, 2).Intersect(body),
           Paint::Linear({54, 0}, {74, 0}, ribbon.Lighter(0.3f), ribbon));
    p.Stroke(body, line, ink);
    // The lid is 6 pixels wider than the body on each side and overlaps its top by 6, so the
    // body's upper outline disappears beneath it.
    const Shape lid = Shape::RoundRect(16, 40, 96, 22, 8);
    FillShaded(p, lid, box.Lighter(0.08f), ink, 0.0f, {.shade = 0.3f});
    p.Fill(Shape::RoundRect(52, 40, 24, 22, 2).Intersect(lid),
           Paint::Linear({52, 0}, {76, 0}, ribbon.Lighter(0.3f), ribbon));
    p.Stroke(lid, line, ink);
    // The knot is painted after the lid, since it sits across the lid's top edge and hides where
    // the loops meet.
    FillShaded(p, Shape::Ellipse({64, 40}, 9, 8), ribbon, InkFor(ribbon), line);
    Image out = Finish(std::move(img), ink, 1.5f);
    // img has been moved from, so a new painter is opened on the finished image. The twinkles are
    // added only now because Finish would have put an outline round them.
    Painter q(out);
    Twinkle(q, {104, 28}, 9, Color::Hex(0xfff6c0));
    Twinkle(q, {20, 96}, 6, kWhite);
    return out;
}

Image PaintCoin(int size) {
    Image img(size, size);
    Painter p(img);
    // k converts the 64-unit layout to pixels: at size 128 it is 2 and the radius 54. At 64 the
    // disc spans 5 to 59, which leaves room for the rim and the outer outline.
    const float k = size / 64.0f, r = 27 * k;
    const Vec2 c{size * 0.5f, size * 0.5f};
    const Shape disc = Shape::Circle(c, r);
    p.Fill(disc,
           Paint::Linear({c.x - r, c.y - r}, {c.x + r, c.y + r}, kGold.Lighter(0.35f), Color::Hex(0xe8890c)));
    const Shape face = Shape::Circle(c, r * 0.74f);
    // This gradient runs against the one of the disc, light at the lower right, so the face looks
    // pressed into the coin.
    p.Fill(face,
           Paint::Linear({c.x + r, c.y + r}, {c.x - r, c.y - r}, kGold.Lighter(0.25f), Color::Hex(0xf0a216)));
    p.Stroke(face, 1.6f * k, kGoldInk.WithAlpha(0.55f));
    const Shape star = Star(c, r * 0.46f, r * 0.2f, 5).Offset(0.8f * k);
    // The dark copy, shifted right and down, goes first; the part that the star leaves uncovered
    // reads as its shadow.
    p.Fill(star.Translated({0.9f * k, 1.2f * k}), Color::Hex(0xc46f06));
    p.Fill(star, Paint::Linear({c.x, c.y - r * 0.5f}, {c.x, c.y + r * 0.5f}, kWhite.Mix(kGold, 0.3f), kGold));
    p.Fill(Shape::Ellipse({c.x - r * 0.42f, c.y - r * 0.5f}, r * 0.26f, r * 0.12f)
               .Rotated(-0.7f, {c.x - r * 0.42f, c.y - r * 0.5f}),
           kWhite, {.feather = 0.8f * k, .opacity = 0.8f});
    // The rim is stroked after the shine and the face so that none of them can cut into it.
    p.Stroke(disc, 2.6f * k, kGoldInk);
    return Finish(std::move(img), kGoldInk, 0.8f * k);
}

Image PaintRuby(int size) {
    Image img(size, size);
    Painter p(img);
    const float k = size / 64.0f;
    // Takes points of the 64-unit layout to pixels, so the coordinates below stay the same for
    // every size.
    auto P = [k](float x, float y) { return Vec2{x * k, y * k}; };
    const Color red = Color::Hex(0xff2d55), ink = Color::Hex(0x5c0620);
    // A brilliant cut: table on top, crown facets around it, pavilion down to the point.
    const Vec2 tl = P(18, 12), tr = P(46, 12), l = P(6, 26), r = P(58, 26), bottom = P(32, 58);
    // These two share the height of l and r, so the line at y = 26 divides the crown from the
    // pavilion.
    const Vec2 il = P(22, 26), ir = P(42, 26);
    const Shape gem = Shape::Polygon({tl, tr, r, bottom, l});
    // The whole gem is filled before its facets, so that the soft edges where two facets meet show
    // red and not the empty background.
    p.Fill(gem, red);
    auto facet = [&](std::vector<Vec2> pts, const Color& c) { p.Fill(Shape::Polygon(std::move(pts)), c); };
    facet({tl, tr, ir, il}, red.Lighter(0.45f));  // the table
    facet({tl, il, l}, red.Lighter(0.25f));
    facet({tr, r, ir}, red.Darker(0.1f));
    facet({l, il, bottom}, red.Lighter(0.1f));
    facet({il, ir, bottom}, red);
    facet({ir, r, bottom}, red.Darker(0.3f));
    // The first pair names its type because the element type of the list cannot be deduced from
    // bare braces. The last entry draws the full width of the gem in one line.
    for (auto [a, b] : {std::pair{il, ir}, {tl, il}, {tr, ir}, {il, bottom}, {ir, bottom}, {l, r}})
        p.Fill(Shape::Capsule(a, b, 0.5f * k), ink.WithAlpha(0.35f));
    p.Fill(Shape::Polygon({P(22, 14), P(30, 14), P(24, 23)}), kWhite, {.opacity = 0.85f});
    Twinkle(p, P(47, 17), 6 * k, kWhite);
    p.Stroke(gem, 2.6f * k, ink);
    return Finish(std::move(img), ink, 0.8f * k);
}

Image PaintBadge(const Color& color) {
    Image img(64, 64);
    Painter p(img);
    const Vec2 c{32, 32};
    const Color ink = InkFor(color);
    const Shape outer = Shape::Circle(c, 28);
    // The outer disc is mostly white with a hint of the colour. The smaller disc on top, with
    // radius 22 against 28, leaves a pale ring 6 pixels wide.
    p.Fill(outer, Paint::Linear({32, 4}, {32, 60}, kWhite.Mix(color, 0.25f), color.Mix(kWhite, 0.35f)));
    const Shape inner = Shape::Circle(c, 22);
    // The gradient starts above and to the left of the centre, which makes the flat disc look
    // domed and lit from that side.
    p.Fill(inner,
           Paint::Radial({26, 22}, 32, {{0, color.Lighter(0.3f)}, {0.6f, color}, {1, color.Darker(0.25f)}}));
    p.Stroke(inner, 1.8f, ink.WithAlpha(0.6f));
    p.Fill(Shape::Ellipse({32, 18}, 14, 6).Intersect(inner), kWhite, {.feather = 1.0f, .opacity = 0.35f});
    p.Stroke(outer, 3.0f, ink);
    return Finish(std::move(img), ink, 0.8f);
}

namespace {

// draw is called once, before Icon returns, so the drawing lambdas may capture the locals of their
// callers by reference. The ink is passed separately because Finish needs it after the drawing is
// done.
Image Icon(const std::function<void(Painter&)>& draw, const Color& ink) {
    Image img(64, 64);
    Painter p(img);
    draw(p);
    return Finish(std::move(img), ink, 1.0f);
}

Image SpeakerIcon(bool on) {
    const Color body = Color::Hex(0x4fa8ff), ink = InkFor(body);
    return Icon(
        [&](Painter& p) {
            const Shape speaker = SoftPolygon({{8, 24}, {20, 24}, {34, 10}, {34, 54}, {20, 40}, {8, 40}}, 2);
            FillShaded(p, speaker, body, ink, 3);
            if (on) {
                // Each wave is an arc bulging to the right: the one with r = 10 runs from (38, 22)
                // to (38, 42) and reaches x = 44 in the middle. The muted icon uses that space for
                // the cross.
                for (float r : {10.0f, 18.0f}) {
                    const auto arc =
                        engine::paint::BezierPoints({38, 32 - r}, {38 + r * 1.2f, 32}, {38, 32 + r}, 12);
                    p.FillOutlined(Shape::Polyline(arc, 4.5f), kWhite, ink, 2.5f);
                }
            } else {
                Cross(p, {48, 32}, 9, ink);
            }
        },
        ink);
}

Image MusicIcon(bool on) {
    const Color body = Color::Hex(0xb06bff), ink = InkFor(body);
    return Icon(
        [&](Painter& p) {
            // Heads, stems and beam are joined before shading, so the note gets one gradient and
            // one outline without seams at the joints.
            const Shape note = Shape::Ellipse({20, 46}, 9, 7)
                                   .Rotated(-0.4f, {20, 46})
                                   .Union(Shape::Ellipse({44, 40}, 9, 7).Rotated(-0.4f, {44, 40}))
                                   .Union(Shape::RoundRect(25, 12, 5, 36, 2))
                                   .Union(Shape::RoundRect(49, 8, 5, 34, 2))
                                   .Union(Shape::Polygon({{25, 12}, {54, 6}, {54, 16}, {25, 22}}));
            FillShaded(p, note, body, ink, 3);
            if (!on) Cross(p, {44, 44}, 9, ink);
        },
        ink);
}

// Three rising bars: the usage data the player shares, crossed out when they do not.
Image UsageIcon(bool on) {
    const Color body = Color::Hex(0x3ccf91), ink = InkFor(body);
    return Icon(
        [&](Painter& p) {
            // Top and height of each bar add up to 56, which puts all three on the same base line;
            // a change to one number needs the other adjusted.
            const Shape bars = Shape::RoundRect(8, 36, 12, 20, 3)
                                   .Union(Shape::RoundRect(26, 24, 12, 32, 3))
                                   .Union(Shape::RoundRect(44, 10, 12, 46, 3));
            FillShaded(p, bars, body, ink, 3);
            if (!on) Cross(p, {44, 44}, 9, ink);
        },
        ink);
}

Image GearIcon() {
    const Color body = Color::Hex(0x9aa8c7), ink = InkFor(body);
    return Icon(
        [&](Painter& p) {
            Shape gear = Shape::Circle({32, 32}, 19);
            // Each turn is 45 degrees. A tooth reaches from y = 5 to 19 and the disc begins at 13,
            // so the two overlap and join without a gap.
            for (int i = 0; i < 8; ++i)
                gear = gear.Union(Shape::RoundRect(27, 5, 10, 14, 3).Rotated(i * kPi / 4, {32, 32}));
            // The hole is cut from the joined shape, so shading and outline follow its edge as
            // well.
            gear = gear.Subtract(Shape::Circle({32, 32}, 8));
            FillShaded(p, gear, body, ink, 3);
        },
        ink);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each name here has a branch in PaintIcon; a new icon has to be added in both places.
const std::vector<std::string_view>& IconNames() {
    static const std::vector<std::string_view> kNames = {
        "coin",     "ruby",      "video", "shop", "career",  "speed", "settings", "sound_on", "sound_off",
        "music_on", "music_off", "close", "lock", "airline", "star",  "plus",     "usage_on", "usage_off"};
    return kNames;
}

// Names are compared exactly, and every known one gives a picture of 64 x 64 pixels; coin and ruby
// are asked for that size to match the rest.
Image PaintIcon(std::string_view name) {
    if (name == "coin") return PaintCoin(64);
    if (name == "ruby") return PaintRuby(64);
    if (name == "sound_on" || name == "sound_off") return SpeakerIcon(name == "sound_on");
    if (name == "music_on" || name == "music_off") return MusicIcon(name == "music_on");
    if (name == "usage_on" || name == "usage_off") return UsageIcon(name == "usage_on");
    if (name == "settings") return GearIcon();
    if (name == "video") {
        const Color body = Color::Hex(0xff5c8a), ink = InkFor(body);
        return Icon(
            [&](Painter& p) {
                FillShaded(p, Shape::RoundRect(6, 14, 52, 36, 10), body, ink, 3);
                p.FillOutlined(SoftPolygon({{26, 22}, {42, 32}, {26, 42}}, 2), kWhite, ink, 2.5f);
            },
            ink);
    }
    if (name == "shop") {
        const Color body = Color::Hex(0xff9f1c), ink = InkFor(body);
        return Icon(
            [&](Painter& p) {
                // The ring loses everything below y = 22, leaving an arch for the handle. The bag,
                // painted next, begins at that height and covers the cut ends.
                p.FillOutlined(
                    Shape::Ellipse({32, 20}, 12, 12).Ring(5).Subtract(Shape::RoundRect(0, 22, 64, 40, 0)),
                    body.Darker(0.2f), ink, 2.5f);
                FillShaded(p, SoftPolygon({{10, 22}, {54, 22}, {58, 58}, {6, 58}}, 4), body, ink, 3);
                p.FillOutlined(Star({32, 40}, 9, 4, 5), kWhite, ink, 2);
            },
            ink);
    }
    if (name == "career") {
        const Color ink = kGoldInk;
        return Icon(
            [&](Painter& p) {
                // The handles are full rings painted first; the cup comes later and hides their
                // inner halves, so they seem to grow from its sides.
                const Shape handles =
                    Shape::Circle({14, 22}, 8).Ring(4).Union(Shape::Circle({50, 22}, 8).Ring(4));
                p.FillOutlined(handles, kGold.Darker(0.1f), ink, 2.5f);
                FillShaded(p, Shape::RoundRect(24, 42, 16, 8, 2).Union(Shape::RoundRect(16, 50, 32, 9, 3)),
                           kGold.Darker(0.1f), ink, 3);
                FillShaded(p, SoftPolygon({{14, 8}, {50, 8}, {44, 34}, {32, 42}, {20, 34}}, 4), kGold, ink,
                           3);
                p.FillOutlined(Star({32, 22}, 7, 3, 5), kWhite, ink, 1.5f);
            },
            ink);
    }
    if (name == "speed") {
        const Color body = Color::Hex(0xffd23f), ink = kGoldInk;
        return Icon(
            [&](Painter& p) {
                FillShaded(p, SoftPolygon({{36, 4}, {14, 36}, {30, 36}, {24, 60}, {50, 24}, {34, 24}}, 1.5f),
                           body, ink, 3);
            },
            ink);
    }
    if (name == "close") {
        const Color body = Color::Hex(0xff4d5e), ink = InkFor(body);
        return Icon(
            [&](Painter& p) {
                FillShaded(p, Shape::Circle({32, 32}, 26), body, ink, 3);
                const Shape x =
                    Shape::Capsule({22, 22}, {42, 42}, 4.5f).Union(Shape::Capsule({42, 22}, {22, 42}, 4.5f));
                p.FillOutlined(x, kWhite, ink, 2);
            },
            ink);
    }
    if (name == "lock") {
        const Color body = Color::Hex(0xffb02e), ink = kGoldInk;
        return Icon(
            [&](Painter& p) {
                // The shackle is a closed ring down to y = 40. The body starts at 26 and is
                // painted over its lower part, which leaves only the bow showing.
                p.FillOutlined(Shape::RoundRect(18, 6, 28, 34, 14).Ring(6), Color::Hex(0xb8c2d6),
                               InkFor(Color::Hex(0xb8c2d6)), 2.5f);
                FillShaded(p, Shape::RoundRect(10, 26, 44, 32, 7), body, ink, 3);
                p.Fill(Shape::Circle({32, 39}, 4.5f).Union(Shape::RoundRect(30, 40, 4, 9, 2)), ink);
            },
            ink);
    }
    if (name == "airline") {  // drawn in light greys so that the shop can tint it
        const Color body = Color::Hex(0xf4f6fa), ink = Color::Hex(0x5a6275);
        return Icon(
            [&](Painter& p) {
                p.FillOutlined(Shape::RoundRect(12, 6, 5, 54, 2.5f), Color::Hex(0xc9cfdb), ink, 2.5f);
                // The upper edge runs from the pole to the right and the lower edge back to it, so
                // the joined points go round the flag once. With both in the same direction the
                // polygon would cross itself.
                const auto wave = engine::paint::BezierPoints({17, 8}, {38, 2}, {56, 12}, 8);
                std::vector<Vec2> flag(wave.begin(), wave.end());
                const auto back = engine::paint::BezierPoints({56, 36}, {38, 26}, {17, 34}, 8);
                flag.insert(flag.end(), back.begin(), back.end());
                FillShaded(p, Shape::Polygon(flag), body, ink, 3, {.dark = 0.15f});
                p.FillOutlined(Star({36, 20}, 7, 3, 5), Color::Hex(0xdde2ea), ink, 1.5f);
            },
            ink);
    }
    if (name == "star") {
        return Icon(
            [&](Painter& p) {
                // Growing the star by 2 fattens its thin points, so they keep some colour inside
                // the outline.
                FillShaded(p, Star({32, 34}, 28, 13, 5).Offset(2), kGold, kGoldInk, 3);
            },
            kGoldInk);
    }
    if (name == "plus") {
        const Color body = Color::Hex(0x4cd964), ink = InkFor(body);
        return Icon(
            [&](Painter& p) {
                FillShaded(p, Shape::Circle({32, 32}, 24), body, ink, 3);
                // Both bars are 8 by 32 and centred on (32, 32); their union keeps the ink out of
                // the crossing.
                p.FillOutlined(Shape::RoundRect(28, 16, 8, 32, 3).Union(Shape::RoundRect(16, 28, 32, 8, 3)),
                               kWhite, ink, 2);
            },
            ink);
    }
    // An unknown name ends here with a default image, on which nothing has been painted.
    return Image();
}

}  // namespace art
