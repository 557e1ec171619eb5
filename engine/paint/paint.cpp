/*
 * Turns distance-described shapes into pixels of an 8-bit image and runs the whole-layer effects
 * built on them. Fill walks the image under a shape's bounds, derives coverage from the distance
 * at a pixel's centre, asks the paint for a colour there and hands both to BlendPixel. Between
 * reading and writing, pixels are straight-alpha floats, while the blur works on premultiplied
 * ones. Outline and shadow composite a recoloured silhouette underneath the picture, so they
 * belong after the painting, and an outline added before a shadow becomes part of that shadow.
 */
#include "engine/paint/paint.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::paint {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

std::uint8_t ToByte(float v) {
    // The added half rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Clamping first
    // keeps the cast in range.
    return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

Color ReadPixel(const std::uint8_t* px) {
    constexpr float k = 1.0f / 255.0f;
    return {px[0] * k, px[1] * k, px[2] * k, px[3] * k};
}

void WritePixel(std::uint8_t* px, const Color& c) {
    px[0] = ToByte(c.r);
    px[1] = ToByte(c.g);
    px[2] = ToByte(c.b);
    px[3] = ToByte(c.a);
}

// The one place that knows the blend rules; painting and compositing both come here.
Color BlendColors(const Color& d, const Color& c, float sa, Blend blend) {
    // sa is the source alpha with coverage and opacity already multiplied in, so c.a is not read
    // here. Over and Behind divide by the resulting alpha to get back to straight colour.
    switch (blend) {
        case Blend::Over: {
            const float oa = sa + d.a * (1.0f - sa);
            if (oa <= 0.0f) return {0, 0, 0, 0};
            // The share of old paint still visible under the new. With d.a = 0.5 and sa = 0.5, kd
            // is 0.25 and oa 0.75, so the new colour counts for two thirds.
            const float kd = d.a * (1.0f - sa);
            return {(c.r * sa + d.r * kd) / oa, (c.g * sa + d.g * kd) / oa, (c.b * sa + d.b * kd) / oa, oa};
        }
        case Blend::Behind: {
            const float oa = d.a + sa * (1.0f - d.a);
            if (oa <= 0.0f) return {0, 0, 0, 0};
            const float ks = sa * (1.0f - d.a);
            return {(d.r * d.a + c.r * ks) / oa, (d.g * d.a + c.g * ks) / oa, (d.b * d.a + c.b * ks) / oa,
                    oa};
        }
        case Blend::Atop:
            if (d.a <= 0.0f) return d;
            return {c.r * sa + d.r * (1.0f - sa), c.g * sa + d.g * (1.0f - sa), c.b * sa + d.b * (1.0f - sa),
                    d.a};
        case Blend::Erase:
            return {d.r, d.g, d.b, d.a * (1.0f - sa)};
    }
    return d;
}

struct PixelRange {
    int x0, y0, x1, y1;  // x1, y1 exclusive
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The upper bounds are exclusive, hence the extra 1: a maxX of 10.2 gives 12, so pixel 11 is the
// last one visited.
PixelRange Clip(const Box& box, const Image& img) {
    if (box.Empty()) return {0, 0, 0, 0};
    return {std::max(0, int(std::floor(box.minX))), std::max(0, int(std::floor(box.minY))),
            std::min(img.width, int(std::ceil(box.maxX)) + 1),
            std::min(img.height, int(std::ceil(box.maxY)) + 1)};
}

}  // namespace

Color Color::Hex(std::uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

Color Color::Hsv(float h, float s, float v, float alpha) {
    // Wraps the hue into one turn: -0.25 becomes 0.75. A tiny negative hue can round up to exactly
    // 1, which the % 6 below sends back to sector 0.
    h = h - std::floor(h);
    s = Clamp01(s);
    v = Clamp01(v);
    const float h6 = h * 6.0f;
    const int sector = int(h6) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

Color Color::Mix(const Color& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Paint::Paint(Color c) : solid_(c) {}

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.a_ = from;
    p.b_ = to;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::Radial(Vec2 centre, float radius, std::vector<ColorStop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.a_ = centre;
    p.radius_ = std::max(radius, 1e-3f);
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::Custom(std::function<Color(Vec2)> fn) {
    Paint p;
    p.kind_ = Kind::Custom;
    p.fn_ = std::move(fn);
    return p;
}

Color Paint::Gradient(float t) const {
    // Stops must be in ascending order of at, since the first one at or beyond t ends the segment.
    // With stops at 0, 0.4 and 1, t = 0.7 falls in the last segment with u = 0.3 / 0.6 = 0.5. Two
    // stops at the same place make a hard step.
    if (stops_.empty()) return solid_;
    if (t <= stops_.front().at) return stops_.front().color;
    for (size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].at) {
            const float span = stops_[i].at - stops_[i - 1].at;
            const float u = span > 0.0f ? (t - stops_[i - 1].at) / span : 1.0f;
            return stops_[i - 1].color.Mix(stops_[i].color, u);
        }
    }
    return stops_.back().color;
}

Color Paint::At(Vec2 p) const {
    switch (kind_) {
        case Kind::Solid:
            return solid_;
        case Kind::Linear: {
            const Vec2 d = b_ - a_;
            const float len2 = d.x * d.x + d.y * d.y;
            // Projects the pixel onto the line from a_ to b_: from (0, 0) to (10, 0), the point
            // (5, 7) gives 50 / 100 = 0.5. Coinciding ends give 0 instead of a division by zero.
            const float t = len2 > 0.0f ? ((p.x - a_.x) * d.x + (p.y - a_.y) * d.y) / len2 : 0.0f;
            return Gradient(Clamp01(t));
        }
        case Kind::Radial: {
            const Vec2 d = p - a_;
            return Gradient(Clamp01(std::sqrt(d.x * d.x + d.y * d.y) / radius_));
        }
        case Kind::Custom:
            return fn_ ? fn_(p) : solid_;
    }
    return solid_;
}

void Painter::BlendPixel(std::uint8_t* px, const Color& c, float coverage, Blend blend) {
    const float sa = Clamp01(c.a * coverage);
    if (sa <= 0.0f) return;
    // At full alpha the Over formula reduces to the new colour with alpha 1, so the shortcut
    // changes nothing; the other modes still depend on the old pixel.
    if (sa >= 1.0f && blend == Blend::Over) {  // the common case: solid paint replaces what is there
        WritePixel(px, c.WithAlpha(1.0f));
        return;
    }
    WritePixel(px, BlendColors(ReadPixel(px), c, sa, blend));
}

void Painter::Fill(const Shape& shape, const Paint& paint, const FillStyle& style) {
    if (!shape.Valid() || img_.empty() || style.opacity <= 0.0f) return;
    const float feather = std::max(style.feather, 0.0f);
    const PixelRange r = Clip(shape.Bounds().Grown(feather + 1.5f), img_);
    if (r.Empty()) return;
    const float edge = 1.0f + 2.0f * feather;
    const float reach = 0.5f * edge;  // coverage is partial only within this distance of the edge
    for (int y = r.y0; y < r.y1; ++y) {
        int solidUntil = r.x0;  // pixels known to be fully inside, no distance needed
        for (int x = r.x0; x < r.x1; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            float cov = 1.0f;
            if (x >= solidUntil) {
                // Distances never overstate how far the edge is, so a pixel d away from the edge has
                // the next d - reach pixels on the same side of it: skip or fill them without asking.
                const float d = shape.Distance(p);
                const float room = float(r.x1 - x);
                if (d >= reach) {
                    // The loop's own ++x supplies the last step, hence the - 1: with reach 0.5 and
                    // d = 10.5, x moves on by 9 + 1 = 10. Capping at room keeps the conversion to
                    // int in range when a shape reports a distance of 1e30.
                    x += std::max(0, int(std::min(d - reach, room)) - 1);
                    continue;
                }
                if (d <= -reach) {
                    solidUntil = x + std::max(1, int(std::min(-d - reach, room)));
                } else {
                    // A linear ramp: 1 at d = -reach, 0.5 on the edge, 0 at d = reach. The
                    // feathered case bends it into an S-curve through the same three values.
                    cov = Clamp01(0.5f - d / edge);
                    if (feather > 0.0f) cov = cov * cov * (3.0f - 2.0f * cov);
                }
            }
            BlendPixel(img_.pixel(x, y), paint.At(p), cov * style.opacity, style.blend);
        }
    }
}

void Painter::Stroke(const Shape& shape, float width, const Paint& paint, const FillStyle& style) {
    if (width > 0.0f) Fill(shape.Ring(width), paint, style);
}

void Painter::FillOutlined(const Shape& shape, const Paint& paint, const Color& outline, float width) {
    Fill(shape, paint);
    Stroke(shape, width, outline);
}

void Painter::Clear(const Color& c) {
    for (int y = 0; y < img_.height; ++y)
        for (int x = 0; x < img_.width; ++x) WritePixel(img_.pixel(x, y), c);
}

void Composite(Image& dst, const Image& src, int ox, int oy, float opacity, Blend blend) {
    // The overlap in dst coordinates. With ox = -3 the loop starts at x = 0 and reads source
    // column 3; without overlap the loops do not run.
    const int x0 = std::max(0, ox), y0 = std::max(0, oy);
    const int x1 = std::min(dst.width, ox + src.width), y1 = std::min(dst.height, oy + src.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = ReadPixel(src.pixel(x - ox, y - oy));
            const float sa = Clamp01(c.a * opacity);
            if (sa <= 0.0f) continue;
            std::uint8_t* px = dst.pixel(x, y);
            WritePixel(px, BlendColors(ReadPixel(px), c, sa, blend));
        }
    }
}

Image Blurred(const Image& src, int radius) {
    if (radius <= 0 || src.empty()) return src;
    const int w = src.width, h = src.height;
    // Premultiplied floats, so that transparent pixels do not bleed their (meaningless) colour.
    std::vector<float> buf(size_t(w) * h * 4), tmp(buf.size());
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        const float a = src.rgba[i * 4 + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) buf[i * 4 + c] = src.rgba[i * 4 + c] / 255.0f * a;
        buf[i * 4 + 3] = a;
    }
    // The divisor is the full window even where it hangs over the border, so pixels beyond the
    // image count as transparent: with radius 2, an opaque row starts at 3/5 after one pass.
    const float norm = 1.0f / float(2 * radius + 1);
    // A running sum along each line makes the cost independent of the radius. step separates
    // neighbours on a line and stride separates lines, both in pixels, so one routine serves rows
    // and columns.
    auto pass = [&](std::vector<float>& from, std::vector<float>& to, int len, int lines, int step,
                    int stride) {
        for (int line = 0; line < lines; ++line) {
            const size_t base = size_t(line) * stride;
            for (int c = 0; c < 4; ++c) {
                float sum = 0.0f;
                for (int i = 0; i <= radius && i < len; ++i) sum += from[(base + size_t(i) * step) * 4 + c];
                for (int i = 0; i < len; ++i) {
                    to[(base + size_t(i) * step) * 4 + c] = sum * norm;
                    // Slides the window by one: with radius 2 at i = 4 the sum holds samples 2 to
                    // 6, then gains 7 and loses 2.
                    const int add = i + radius + 1, drop = i - radius;
                    if (add < len) sum += from[(base + size_t(add) * step) * 4 + c];
                    if (drop >= 0) sum -= from[(base + size_t(drop) * step) * 4 + c];
                }
            }
        }
    };
    for (int n = 0; n < 3; ++n) {
        pass(buf, tmp, w, h, 1, w);  // rows
        pass(tmp, buf, h, w, w, 1);  // columns
    }
    Image out(w, h);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        const float a = buf[i * 4 + 3];
        for (int c = 0; c < 3; ++c) out.rgba[i * 4 + c] = ToByte(a > 1e-5f ? buf[i * 4 + c] / a : 0.0f);
        out.rgba[i * 4 + 3] = ToByte(a);
    }
    return out;
}

Image Silhouette(const Image& src, float radius, const Color& color) {
    Image out(src.width, src.height);
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    const int reach = int(std::ceil(std::max(radius, 0.0f))) + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // Weight is 1 up to radius and fades over one more pixel: for radius 2, offset (1, 2)
            // lies 2.236 away and weighs 0.764. Radius 0 leaves just the centre tap, a plain
            // recolouring.
            const float wgt = Clamp01(radius + 1.0f - std::sqrt(float(dx * dx + dy * dy)));
            if (wgt > 0.0f) taps.push_back({dx, dy, wgt});
        }
    }
    // Heaviest taps first: inside the picture the first one already gives full cover.
    std::stable_sort(taps.begin(), taps.end(),
                     [](const Tap& a, const Tap& b) { return a.weight > b.weight; });
    // The output alpha is the strongest weighted source alpha nearby. The result has the size of
    // src, so growth past the border is cut off.
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            float a = 0.0f;
            for (const Tap& t : taps) {
                const int sx = x + t.dx, sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
                a = std::max(a, src.pixel(sx, sy)[3] / 255.0f * t.weight);
                if (a >= 1.0f) break;
            }
            WritePixel(out.pixel(x, y), color.WithAlpha(a * color.a));
        }
    }
    return out;
}

void AddOutline(Image& img, float width, const Color& color) {
    Composite(img, Silhouette(img, width, color), 0, 0, 1.0f, Blend::Behind);
}

void AddDropShadow(Image& img, int dx, int dy, int blur, const Color& color) {
    // The blur keeps the image size and Composite clips, so the picture needs enough empty margin
    // for its shadow to show in full.
    Composite(img, Blurred(Silhouette(img, 0.0f, color), blur), dx, dy, 1.0f, Blend::Behind);
}

}  // namespace engine::paint
