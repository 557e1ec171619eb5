#pragma once
#include <memory>
#include <string>

#include "engine/paint/image.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"

namespace engine {

class Engine;

// A picture ready to draw: pixels plus how big it is in the world.
struct Sprite {
    std::string name;  // resource path, e.g. "Monsters/12"
    // None where pictures are only described, not painted (a run that draws nothing): then `size`
    // alone says how big it is.
    std::shared_ptr<const Image> image;
    ImageSize size;             // in pixels; the image's own size wins where there is one
    float pixelsPerUnit = 128;  // a 128-pixel picture is one world unit wide
    Vec2 pivot{0.5f, 0.5f};
    Vec2 worldSize() const {
        const ImageSize px = image ? ImageSize{image->width, image->height} : size;
        return Vec2(px.width / pixelsPerUnit, px.height / pixelsPerUnit);
    }
};

// Draws a sprite at its object's transform; higher sorting orders draw on top.
class SpriteRenderer : public Component {
  public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
};

// The world camera: orthographic, centred on `center`, `halfHeight` units from centre to top,
// over a logical screen of `screenSize` pixels (y down from the top-left corner).
struct Camera {
    Vec2 center{0, 0};
    float halfHeight = 4.5f;
    Vec2 screenSize{1280, 720};

    float pixelsPerUnit() const { return screenSize.y / (2 * halfHeight); }
    Vec2 WorldToScreen(Vec3 w) const {
        float ppu = pixelsPerUnit();
        return {screenSize.x / 2 + (w.x - center.x) * ppu, screenSize.y / 2 - (w.y - center.y) * ppu};
    }
    // The world point under a logical screen point, at depth z.
    Vec3 ScreenToWorld(Vec2 s, float z = 0) const {
        float ppu = pixelsPerUnit();
        return {center.x + (s.x - screenSize.x / 2) / ppu, center.y - (s.y - screenSize.y / 2) / ppu, z};
    }
};

// Measures text for layout. The headless one is deterministic: every character is half the font
// size wide, an inline sprite a whole font size; the window installs the real font's metrics.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Width and height in logical pixels of one line of (possibly rich) text.
    virtual Vec2 Measure(const std::string& richText, float fontSize) const;
};

// Draws the current scene. The headless renderer draws nothing.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual void Render(Engine& engine) = 0;
    virtual const TextMeasurer& textMeasurer() const { return defaultMeasurer_; }
    // False where nothing is ever seen (headless): what only moves pictures need not run.
    virtual bool DrawsPictures() const { return true; }

  private:
    TextMeasurer defaultMeasurer_;
};

class HeadlessRenderer final : public RenderBackend {
  public:
    void Render(Engine&) override { ++frames; }
    bool DrawsPictures() const override { return false; }
    long long frames = 0;
};

}  // namespace engine
