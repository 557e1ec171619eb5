/*
 * Paints the interface pictures in code, each call building a new image and returning it. A
 * Painter bound to that image layers shapes from back to front, so the order of the fills and
 * strokes is the depth order, and moving one changes what covers what. Outline colours mostly come
 * from InkFor on a face colour, so that a rim follows its face when the colour changes. Nothing is
 * kept between calls; the coins in the bin and the burst come from PaintCoin and are composited
 * in.
 */
#include "game/art/ui_art.hpp"

#include <algorithm>
#include <cmath>

#include "engine/paint/paint_shape.hpp"
#include "game/art/item_art.hpp"

namespace art {

namespace {

const Color kWhite{1, 1, 1, 1};

// A flat pill of the interface: filled, optionally sunk in, with a thin border.
Image Pill(int w, int h, float inset, const Color& fill, float shadow, const Color& border) {
    Image img(w, h);
    Painter p(img);
    // The corner radius is half of the inset height, so the ends are full half circles: a height
    // of 36 with an inset of 2 leaves 32 and a radius of 16. The inset must stay below half of
    // either side, or no pill is left.
    const Shape pill = Shape::RoundRect(inset, inset, w - 2 * inset, h - 2 * inset, (h - 2 * inset) * 0.5f);
    p.Fill(pill, fill);
    if (shadow > 0) InnerShadow(p, pill, 4, Color::Hex(0x0d0e22), shadow);
    p.Stroke(pill, 2.5f, border);
    return img;
}

}  // namespace

Image PaintButton(const Color& faceColor, ButtonLook look, int width, int height) {
    const Color face = look == ButtonLook::Disabled ? Color::Hex(0xb4bac6) : faceColor;
    // Taken after the grey has replaced the caller's colour, so a disabled button gets an outline
    // to match the grey.
    const Color ink = InkFor(face);
    Image img(width, height);
    Painter p(img);
    const float w = float(width), h = float(height), r = std::min(h * 0.36f, 28.0f);
    const float lip = h * 0.09f, press = look == ButtonLook::Pressed ? lip * 0.7f : 0.0f;
    const Shape base = Shape::RoundRect(3, 3 + lip, w - 6, h - 6 - lip, r);
    p.Fill(base, face.Darker(0.35f));
    const Shape top = Shape::RoundRect(3, 3 + press, w - 6, h - 6 - lip, r);
    const Color lit = look == ButtonLook::Pressed ? face.Darker(0.08f) : face;
    p.Fill(top, Paint::Linear({0, 3 + press}, {0, h - lip}, lit.Lighter(0.25f), lit.Darker(0.05f)));
    // A glossy band across the upper half.
    p.Fill(Shape::RoundRect(3 + r * 0.5f, 7 + press, w - 6 - r, (h - lip) * 0.32f, r * 0.5f).Intersect(top),
           kWhite, {.feather = 0.8f, .opacity = look == ButtonLook::Disabled ? 0.2f : 0.35f});
    p.Stroke(top, 2.0f, ink.WithAlpha(0.5f));
    // The union gets one heavy contour round face and lip together; the thin stroke before it
    // marks the edge between them.
    p.Stroke(base.Union(top), 3.0f, ink);
    return img;
}

Image PaintRoundButton(const Color& face) {
    const Color ink = InkFor(face);
    Image img(96, 96);
    Painter p(img);
    p.Fill(Shape::Circle({48, 52}, 42), face.Darker(0.35f));
    // Same radius as the dark circle but 6 pixels higher, which leaves a lip from 88 to 94 at the
    // bottom.
    const Shape top = Shape::Circle({48, 46}, 42);
    p.Fill(top,
           Paint::Radial({38, 30}, 70, {{0, face.Lighter(0.3f)}, {0.6f, face}, {1, face.Darker(0.15f)}}));
    p.Fill(Shape::Ellipse({48, 24}, 28, 13).Intersect(top), kWhite, {.feather = 1, .opacity = 0.3f});
    p.Stroke(Shape::Circle({48, 46}, 42).Union(Shape::Circle({48, 52}, 42)), 3, ink);
    return img;
}

Image PaintPanel() {
    // 512 x 384; stretch it in nine parts with 56-pixel borders.
    Image img(512, 384);
    Painter p(img);
    const Color frame = Color::Hex(0x6c5ce7), ink = InkFor(frame);
    const Shape outer = Shape::RoundRect(4, 4, 504, 376, 40);
    p.Fill(outer, Paint::Linear({0, 0}, {0, 384}, frame.Lighter(0.2f), frame.Darker(0.15f)));
    // Both sets of corners must end inside the 56-pixel borders, or stretching would distort them:
    // the outer ones end at 4 + 40 = 44, these at 22 + 26 = 48.
    const Shape inner = Shape::RoundRect(22, 22, 468, 340, 26);
    p.Fill(inner, Paint::Linear({0, 22}, {0, 362}, Color::Hex(0xfffaf0), Color::Hex(0xffeccc)));
    InnerShadow(p, inner, 6, Color::Hex(0xd9b98a), 0.6f);
    p.Stroke(inner, 3, ink.WithAlpha(0.7f));
    p.Fill(Shape::RoundRect(28, 8, 456, 10, 5), kWhite, {.feather = 1, .opacity = 0.3f});
    p.Stroke(outer, 4, ink);
    return img;
}

Image PaintRibbon() {
    // 512 x 128; stretch it in nine parts with 64-pixel borders, drawn at half its height or less,
    // so that the folded tails (the outer 64 pixels of each side) keep their shape.
    Image img(512, 128);
    Painter p(img);
    const Color face = Color::Hex(0xff6f91), ink = InkFor(face);
    // Both sides are painted before the band, which starts at x = 40 and so hides the tails' inner
    // ends (up to 60) and the top of the folds (94, against the band's bottom at 96). The right
    // side is the left one mirrored about the middle, so 4 to 60 becomes 452 to 508.
    for (bool right : {false, true}) {
        // The tail behind the band, notched at its end, and the fold where it meets the band.
        Shape tail = SoftPolygon({{4, 34}, {60, 34}, {60, 104}, {4, 104}, {22, 69}}, 2);
        Shape fold = Shape::Polygon({{40, 94}, {60, 94}, {60, 116}});
        if (right) tail = tail.MirroredX(256), fold = fold.MirroredX(256);
        FillShaded(p, tail, face.Darker(0.25f), ink, 3.5f, {.light = 0.2f, .shine = 0.2f});
        p.FillOutlined(fold, face.Darker(0.5f), ink, 2.5f);
    }
    const Shape band = Shape::RoundRect(40, 12, 432, 84, 16);
    p.Fill(band, Paint::Linear({0, 12}, {0, 96}, face.Lighter(0.22f), face.Darker(0.08f)));
    p.Fill(Shape::RoundRect(56, 18, 400, 18, 9), kWhite, {.feather = 1, .opacity = 0.3f});
    p.Stroke(band, 4, ink);
    return img;
}

Image PaintBarBackground() {
    return Pill(256, 36, 2, Color::Hex(0x2b2d52, 0.85f), 0.7f, Color::Hex(0x141530));
}

Image PaintBarFill(const BarColours& c) {
    Image img(256, 36);
    Painter p(img);
    // On the same 256 x 36 canvas as the bar's background but inset by 4 instead of 2, so when
    // both are drawn at one place and scale an even 2-pixel margin of the background shows round a
    // full bar.
    const Shape bar = Shape::RoundRect(4, 4, 248, 28, 14);
    p.Fill(bar, Paint::Linear({0, 4}, {0, 32}, {{0, c.light}, {0.5f, c.face}, {1, c.dark}}));
    p.Fill(Shape::RoundRect(12, 7, 232, 7, 3.5f), kWhite, {.feather = 0.8f, .opacity = 0.55f});
    p.Stroke(bar, 2, c.rim);
    return img;
}

Image PaintScrollThumb() {
    // Lit from the left like the rest of the interface; the panel frame's violet.
    Image img(16, 96);
    Painter p(img);
    const Color face = Color::Hex(0x6c5ce7);
    const Shape thumb = Shape::RoundRect(2, 2, 12, 92, 6);
    p.Fill(thumb, Paint::Linear({2, 0}, {14, 0}, face.Lighter(0.35f), face.Darker(0.1f)));
    p.Fill(Shape::RoundRect(4.5f, 8, 3, 80, 1.5f), kWhite, {.feather = 0.8f, .opacity = 0.45f});
    p.Stroke(thumb, 1.5f, InkFor(face));
    return img;
}

Image PaintBin() {
    Image img(112, 112);
    Painter p(img);
    const Color metal = Color::Hex(0x8fa3c4), ink = InkFor(metal);
    const Shape body = SoftPolygon({{24, 38}, {88, 38}, {80, 104}, {32, 104}}, 5);
    // The outline width is 0 here because the rim is stroked after the grooves, which would
    // otherwise be painted over it.
    FillShaded(p, body, metal, ink, 0, {.shade = 0.3f});
    for (float x : {42.0f, 56.0f, 70.0f})
        p.Fill(Shape::Capsule({x, 48}, {x + (x - 56) * 0.1f, 94}, 2.5f).Intersect(body), metal.Darker(0.3f));
    p.Stroke(body, 3.5f, ink);
    const Shape handle = Shape::RoundRect(44, 12, 24, 18, 7).Ring(5);
    p.FillOutlined(handle, metal.Darker(0.15f), ink, 3);
    // Painted after the handle and the body, so it hides the handle's foot (24 to 30) and the
    // body's top edge at 38.
    const Shape lid = Shape::RoundRect(16, 24, 80, 16, 7);
    FillShaded(p, lid, metal.Lighter(0.1f), ink, 3.5f, {.shade = 0.3f});
    Image coin = PaintCoin(34);
    engine::paint::Composite(img, coin, 39, 58);
    engine::paint::AddOutline(img, 1.2f, ink);
    return img;
}

Image PaintHand(bool down) {
    // A white glove pointing up and to the left; the fingertip is near (26, 10).
    Image img(112, 112);
    Painter p(img);
    const Color glove = Color::Hex(0xffffff), ink = Color::Hex(0x3a3550), cuff = Color::Hex(0x4fa8ff);
    const Shading soft{.light = 0.0f, .dark = 0.14f, .shade = 0.4f, .shine = 0.0f};
    FillShaded(p, Shape::RoundRect(62, 82, 38, 24, 9).Rotated(-0.5f, {81, 94}), cuff, InkFor(cuff), 3);
    const Shape palm = Shape::RoundRect(44, 46, 42, 42, 17).Rotated(-0.5f, {65, 67});
    const Shape finger = Shape::Capsule({56, 52}, {32, 16}, 10.5f, 9.5f);
    // Palm and finger are merged before shading, so that no outline is drawn across the finger's
    // root.
    FillShaded(p, palm.SmoothUnion(finger, 8), glove, ink, 3, soft);
    // The folded fingers, knuckles showing, each over the one above it.
    for (int i = 0; i < 3; ++i) {
        const Vec2 a{66.0f + i * 6, 50.0f + i * 10};
        FillShaded(p, Shape::Capsule(a, {a.x + 9, a.y + 4}, 9.0f - i * 0.5f), glove, ink, 2.5f, soft);
    }
    FillShaded(p, Shape::Capsule({56, 80}, {40, 68}, 8.5f, 7.5f), glove, ink, 2.5f, soft);  // thumb
    engine::paint::AddOutline(img, 1.2f, ink);
    // Flips the finished picture by swapping rows, outline included, which takes the fingertip
    // from row 10 to row 101. Only the upper half is walked: going through all the rows would swap
    // each pair back again.
    if (down)
        for (int y = 0; y < img.height / 2; ++y)
            std::swap_ranges(img.pixel(0, y), img.pixel(0, y) + img.width * 4,
                             img.pixel(0, img.height - 1 - y));
    return img;
}

Image PaintCoinBurst() {
    Image img(128, 128);
    Painter p(img);
    const Image coin = PaintCoin(30);
    const Image small = PaintCoin(22);
    for (int i = 0; i < 7; ++i) {
        // Steps of a seventh of a turn, starting 0.2 radians past straight up, as y grows
        // downwards. Even steps put four large coins at radius 40 and odd ones three small coins
        // at 30; since seven is odd, the last and the first are neighbours and both large.
        const float a = -kPi / 2 + i * 2 * kPi / 7 + 0.2f;
        const float r = i % 2 == 0 ? 40.0f : 30.0f;
        const Image& c = i % 2 == 0 ? coin : small;
        engine::paint::Composite(img, c, int(64 + std::cos(a) * r - c.width / 2),
                                 int(64 + std::sin(a) * r - c.height / 2));
    }
    Twinkle(p, {64, 64}, 18, Color::Hex(0xfff3a0));
    Twinkle(p, {30, 28}, 8, kWhite);
    Twinkle(p, {100, 96}, 7, kWhite);
    return img;
}

Image PaintTab(bool selected) {
    Image img(160, 64);
    Painter p(img);
    const Color face = selected ? Color::Hex(0xfffaf0) : Color::Hex(0x9d8ff0);
    // The outline comes from the panel frame's violet whether or not the tab is selected; only the
    // face changes, and the selected one is the cream at the top of the panel's inner field.
    const Color ink = InkFor(Color::Hex(0x6c5ce7));
    // The rounded shape runs on to 77, below the picture, and is cut at 62, which leaves a flat
    // foot and only the top corners visibly round.
    const Shape tab = Shape::RoundRect(3, 3, 154, 74, 20).Intersect(Shape::RoundRect(0, 0, 160, 62, 0));
    p.Fill(tab, Paint::Linear({0, 0}, {0, 64}, face.Lighter(0.2f), face));
    p.Stroke(tab, 3, ink);
    return img;
}

Image PaintToast() {
    // A shadow of 0 makes Pill skip the sunken edge, so the toast looks flat where the bar and the
    // counter look hollow.
    return Pill(384, 72, 4, Color::Hex(0x1c1b33, 0.82f), 0.0f, kWhite.WithAlpha(0.35f));
}

Image PaintCounter() {
    return Pill(224, 56, 3, Color::Hex(0x23224a, 0.7f), 0.45f, kWhite.WithAlpha(0.5f));
}

}  // namespace art
