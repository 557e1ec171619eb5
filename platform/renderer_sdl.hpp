#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"

struct SDL_Renderer;

namespace platform {

class SdlDrawList;

// How the logical 1280 x 720 screen sits in the real output: scaled evenly to fit, centred, with
// bars on the sides that do not match.
struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0;

    static Letterbox Fit(int outputWidth, int outputHeight, engine::Vec2 logical = {1280, 720});
    engine::Vec2 ToLogical(engine::Vec2 output) const {
        return {(output.x - offsetX) / scale, (output.y - offsetY) / scale};
    }
    engine::Vec2 ToOutput(engine::Vec2 logical) const {
        return {offsetX + logical.x * scale, offsetY + logical.y * scale};
    }
};

// What the last frame drew.
struct RenderStats {
    int sprites = 0;  // world sprites
    int images = 0;   // interface pictures
    int boxes = 0;    // plain interface boxes
    int texts = 0;    // text pieces (outlines included)
    int icons = 0;    // inline icons in texts
    double area = 0;  // output pixels covered by all of them, overlaps counted
    int draws() const { return sprites + images + boxes + texts + icons; }
};

// Draws the current scene with SDL's 2D renderer: the world's sprite renderers by sorting order
// (then creation order) under the camera, then every canvas by its sorting order with its
// widgets depth first. Draws into the renderer's target; presenting is the caller's business, so
// a frame can be read back before it is shown.
class SdlRenderer final : public engine::RenderBackend {
  public:
    // `fontFiles`: the regular and bold faces (empty: Debian's DejaVu Sans). Without a renderer it
    // measures text but draws nothing until it gets one.
    explicit SdlRenderer(SDL_Renderer* renderer, std::vector<std::string> fontFiles = {});
    // The renderer to draw with, given once (for a game that loads while its window opens).
    void SetTarget(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Render(engine::Engine& engine) override;
    const engine::TextMeasurer& textMeasurer() const override;

    // `<sprite=N>` in a text draws the sprite at `spritePaths[N]`.
    void SetInlineIcons(std::vector<std::string> spritePaths);
    // The colour behind the world, inside the logical screen (the bars stay black).
    void SetClearColor(engine::Color color);
    const RenderStats& stats() const;
    Letterbox letterbox() const;

    // Ways of drawing the very same picture with less work, all on; off, a frame is drawn the
    // plain way, to check that they change no pixel.
    struct Shortcuts {
        bool clearOnce = true;        // one clear, none under an opaque background
        bool opaqueUnblended = true;  // opaque pictures at full alpha replace what is under them
        bool batchPieces = true;      // a nine-slice's pieces in one call (where that is faster)
    };
    void SetShortcuts(Shortcuts shortcuts);
    // From the next frame on, every drawing call of the frame goes into `list` (null: none).
    void RecordInto(SdlDrawList* list);
    bool fontsReady() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
