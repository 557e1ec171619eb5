#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/paint/image.hpp"
#include "engine/paint/paint_shape.hpp"

namespace engine::paint {

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    // 0xRRGGBB.
    static Color Hex(std::uint32_t rgb, float alpha = 1.0f);
    // Hue in turns (0..1, wraps), saturation and value 0..1.
    static Color Hsv(float h, float s, float v, float alpha = 1.0f);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color Mix(const Color& other, float t) const;
    Color Lighter(float t) const { return Mix({1.0f, 1.0f, 1.0f, a}, t); }
    Color Darker(float t) const { return Mix({0.0f, 0.0f, 0.0f, a}, t); }
};

struct ColorStop {
    float at;  // 0..1 along the gradient
    Color color;
};

// What a shape is filled with: one colour, a linear or radial gradient, or any function of the pixel.
class Paint {
  public:
    Paint(Color c);  // NOLINT: a colour is a paint
    static Paint Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops);
    static Paint Linear(Vec2 from, Vec2 to, Color a, Color b) { return Linear(from, to, {{0, a}, {1, b}}); }
    static Paint Radial(Vec2 centre, float radius, std::vector<ColorStop> stops);
    static Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
        return Radial(centre, radius, {{0, inner}, {1, outer}});
    }
    static Paint Custom(std::function<Color(Vec2)> fn);

    Color At(Vec2 p) const;

  private:
    enum class Kind { Solid, Linear, Radial, Custom };
    Paint() = default;
    Color Gradient(float t) const;

    Kind kind_ = Kind::Solid;
    Color solid_;
    Vec2 a_, b_;
    float radius_ = 1.0f;
    std::vector<ColorStop> stops_;
    std::function<Color(Vec2)> fn_;
};

// How new paint meets what is already there.
enum class Blend {
    Over,    // on top
    Behind,  // underneath what is there (outlines, shadows drawn last)
    Atop,    // on top, but only where there is already paint (shading inside a body)
    Erase,   // removes what is there, as much as the shape covers
};

struct FillStyle {
    float feather = 0.0f;  // extra softness of the edge in pixels (0 = crisp anti-aliased edge)
    float opacity = 1.0f;
    Blend blend = Blend::Over;
};

// Draws anti-aliased shapes into an image. Pixel centres sit at (x + 0.5, y + 0.5).
class Painter {
  public:
    explicit Painter(Image& target) : img_(target) {}

    void Fill(const Shape& shape, const Paint& paint, const FillStyle& style = {});
    // A band of the given width centred on the shape's edge.
    void Stroke(const Shape& shape, float width, const Paint& paint, const FillStyle& style = {});
    // Fill, then a stroke of the outline colour on its edge: the house style of cartoon parts.
    void FillOutlined(const Shape& shape, const Paint& paint, const Color& outline, float width);
    void Clear(const Color& c);

    Image& Target() { return img_; }

  private:
    void BlendPixel(std::uint8_t* px, const Color& c, float coverage, Blend blend);
    Image& img_;
};

// Whole-image operations, for layers: a part drawn alone and then put on the sprite.

// src drawn onto dst with its top-left corner at (x, y).
void Composite(Image& dst, const Image& src, int x, int y, float opacity = 1.0f, Blend blend = Blend::Over);
// Box blur run three times (close to a Gaussian) with the given radius in pixels.
Image Blurred(const Image& src, int radius);
// The picture's silhouette grown by radius pixels, filled with one colour; edges anti-aliased.
Image Silhouette(const Image& src, float radius, const Color& color);
// A solid outline of the given width around everything painted in img, put behind it.
void AddOutline(Image& img, float width, const Color& color);
// A soft shadow of the picture, shifted and blurred, put behind it.
void AddDropShadow(Image& img, int dx, int dy, int blur, const Color& color);

}  // namespace engine::paint
