/*
 * Draws a frame of the engine's scene through SDL: world sprites first, then the canvases over
 * them, fitted into a letterbox on the output. The sprites are gathered and sorted before the
 * screen is cleared, because the clear depends on what the bottom one covers. Interface objects
 * are walked from parent to child with a style that hands scale, shade and opacity down. The
 * drawing ends in small wrappers around SDL's calls, which also note each call in a draw list when
 * one is set. Layouts of texts are kept from frame to frame and dropped once unused for a while.
 */
#include "platform/renderer_sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/paint/image.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "platform/draw_list_sdl.hpp"
#include "platform/text_sdl.hpp"
#include "platform/textures_sdl.hpp"

namespace platform {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// What a pressed or disabled button passes down to everything drawn on it: a uniform scale
// about a point (canvas pixels), a darkening and the grey of a disabled control; and what a group
// (engine::UIGroup) passes down: its opacity.
struct UiStyle {
    float a = 1;  // canvas point p is drawn at a * p + b
    Vec2 b{0, 0};
    float tint = 1;
    bool grey = false;
    float alpha = 1;

    Rect Apply(Rect r) const { return {a * r.x + b.x, a * r.y + b.y, a * r.w, a * r.h}; }
    // The new scale goes in before the one already held, so c lands where it did and everything
    // else moves towards it. With a = 1, b = 0, c = (100, 50) and k = 0.93 the result is a = 0.93,
    // b = (7, 3.5), and c is still drawn at (100, 50).
    UiStyle ScaledAbout(Vec2 c, float k) const {
        UiStyle s = *this;
        s.a = a * k;
        s.b = {a * c.x * (1 - k) + b.x, a * c.y * (1 - k) + b.y};
        return s;
    }
    // Grey comes first: the channels are weighed into one lightness, which is squeezed into 0.25
    // to 0.95, so black turns dark grey and white stays just below white. The tint then darkens
    // the colour alone, while the group's opacity touches only alpha.
    Color Shade(Color c) const {
        if (grey) {
            const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            const float v = 0.25f + l * 0.7f;
            c = {v, v, v, c.a * 0.85f};
        }
        return {c.r * tint, c.g * tint, c.b * tint, c.a * alpha};
    }
};

constexpr float kPressedScale = 0.93f;
constexpr float kPressedTint = 0.82f;

// Clamped before the conversion, since a value above 1 would not fit the byte; 0.5 gives 127.5,
// rounded to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color Bytes(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// The lines and their placement stay together because the placement points into the lines; a
// copied entry would still point at the lines of the first. lastUsed is the frame number of the
// last request, by which old entries are dropped.
struct LaidOutText {
    std::vector<RichLine> lines;
    TextLayout layout;
    long long lastUsed = 0;
};

}  // namespace

// The smaller of the two ratios is the scale, so the whole logical screen fits, and the spare room
// is split into two bars starting on whole pixels. Logical 1080 x 1920 on an output of 1920 x 1080
// gives scale 0.5625, a width of 607.5 and offsetX 656. A size of zero or less returns the default
// letterbox before anything is divided by it.
Letterbox Letterbox::Fit(int outputWidth, int outputHeight, engine::Vec2 logical) {
    Letterbox b;
    if (outputWidth <= 0 || outputHeight <= 0 || logical.x <= 0 || logical.y <= 0) return b;
    b.scale = std::min(outputWidth / logical.x, outputHeight / logical.y);
    b.offsetX = std::floor((outputWidth - logical.x * b.scale) / 2);
    b.offsetY = std::floor((outputHeight - logical.y * b.scale) / 2);
    return b;
}

struct SdlRenderer::Impl {
    // The first font file is the regular face and the second the bold one; each that is not given
    // falls back to its own default.
    Impl(SDL_Renderer* r, const std::vector<std::string>& fontFiles)
        : renderer(r),
          fonts(fontFiles.size() > 0 ? fontFiles[0] : SdlFonts::kRegular,
                fontFiles.size() > 1 ? fontFiles[1] : SdlFonts::kBold),
          measurer(fonts),
          textures(r),
          texts(r, fonts) {}

    // Where a world sprite lands on the output, and how; nothing when it draws nothing.
    struct Placed {
        SDL_Texture* texture;
        // The rectangle before turning; the copy applies angle and flip.
        SDL_FRect dst;
        // Measured from the top left corner of dst, not of the output, as SDL expects it.
        SDL_FPoint centre;
        double angle;
        int flip;
    };

    void Frame(engine::Engine& e);
    void ClearScreen(const SDL_Rect& screen);
    void CollectSprites(engine::Scene& scene);
    std::optional<Placed> Place(const engine::SpriteRenderer& sr, const engine::Camera& cam);
    void DrawWorld(const engine::Camera& cam);
    void DrawCanvases(engine::Scene& scene);
    void DrawUi(engine::GameObject* o, UiStyle style);
    void DrawImage(const engine::UIImage& img, const UiStyle& style);
    void DrawBox(SDL_FRect r, float radius, Color c);
    void DrawNine(SDL_Texture* t, int sw, int sh, float sourceBorder, SDL_FRect d, float border, Color c);
    void DrawText(const engine::UIText& t, const UiStyle& style);
    void DrawTexture(SDL_Texture* t, SDL_FRect dst, Color c) { Copy(t, nullptr, dst, Bytes(c)); }

    // Every drawing call goes through these, and into the list when one is kept.
    SDL_BlendMode BlendFor(SDL_Texture* t, SDL_Color c) const {
        // An opaque picture at full alpha covers what is under it: blending would change nothing.
        return shortcuts.opaqueUnblended && c.a == 255 && textures.IsOpaque(t) ? SDL_BLENDMODE_NONE
                                                                               : SDL_BLENDMODE_BLEND;
    }
    // Colour, alpha and blend mode stay on the texture after a draw, and several sprites may share
    // one texture, so all three are set anew before each use.
    void UseTexture(SDL_Texture* t, SDL_Color c, SDL_BlendMode blend) {
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_SetTextureBlendMode(t, blend);
    }
    void Clear(SDL_Color c) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer);
        if (record) record->Add({.kind = SdlDrawList::Call::Kind::Clear, .color = c});
    }
    void Fill(const SDL_FRect& r, SDL_Color c, SDL_BlendMode blend) {
        SDL_SetRenderDrawBlendMode(renderer, blend);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &r);
        if (record)
            record->Add({.kind = SdlDrawList::Call::Kind::Fill, .color = c, .blend = blend, .dest = r});
    }
    // Null lifts the clip, and the list tells that from a real rectangle by hasSource.
    void Clip(const SDL_Rect* r) {
        SDL_RenderSetClipRect(renderer, r);
        if (record)
            record->Add({.kind = SdlDrawList::Call::Kind::Clip,
                         .hasSource = r != nullptr,
                         .source = r ? *r : SDL_Rect{}});
    }
    void Copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color c) {
        const SDL_BlendMode blend = BlendFor(t, c);
        UseTexture(t, c, blend);
        SDL_RenderCopyF(renderer, t, src, &dst);
        if (record)
            record->Add({.kind = SdlDrawList::Call::Kind::Copy,
                         .texture = t,
                         .color = c,
                         .blend = blend,
                         .hasSource = src != nullptr,
                         .source = src ? *src : SDL_Rect{},
                         .dest = dst});
    }
    void CopyEx(SDL_Texture* t, const SDL_FRect& dst, SDL_Color c, double angle, const SDL_FPoint& centre,
                int flip) {
        const SDL_BlendMode blend = BlendFor(t, c);
        UseTexture(t, c, blend);
        SDL_RenderCopyExF(renderer, t, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
        if (record)
            record->Add({.kind = SdlDrawList::Call::Kind::CopyEx,
                         .texture = t,
                         .color = c,
                         .blend = blend,
                         .dest = dst,
                         .angle = angle,
                         .centre = centre,
                         .flip = static_cast<SDL_RendererFlip>(flip)});
    }
    // Pieces of one texture in one call; the colour is the vertices', the texture's is left white.
    void Geometry(SDL_Texture* t, SDL_Color c, const SDL_Vertex* v, int vertices, const int* indices,
                  int count) {
        // The blend mode follows the vertices' colour, not the white put on the texture: with
        // white, an opaque picture drawn at half alpha would be taken for a covering one and lose
        // its transparency.
        const SDL_BlendMode blend = BlendFor(t, c);
        UseTexture(t, {255, 255, 255, 255}, blend);
        SDL_RenderGeometry(renderer, t, v, vertices, indices, count);
        if (record)
            record->AddGeometry({.kind = SdlDrawList::Call::Kind::Geometry,
                                 .texture = t,
                                 .color = {255, 255, 255, 255},
                                 .blend = blend},
                                v, vertices, indices, count);
    }
    // One drawn thing counts once, even when it is made of nine pieces. The area is in output
    // pixels, and includes overlaps and parts that the clip cuts off.
    void Count(int& counter, const SDL_FRect& dst) {
        ++counter;
        stats.area += double(dst.w) * dst.h;
    }
    SDL_FRect Out(Rect r) const {
        return {box.offsetX + r.x * box.scale, box.offsetY + r.y * box.scale, r.w * box.scale,
                r.h * box.scale};
    }
    const LaidOutText& Layout(const engine::UIText& t, float pixelScale);

    // May be null until SetTarget supplies one; Render does nothing while it is.
    SDL_Renderer* renderer;
    // Must be declared before measurer and texts: both are constructed from it, and members are
    // initialised in the order of their declaration.
    SdlFonts fonts;
    SdlTextMeasurer measurer;
    SdlTextures textures;
    SdlTextCache texts;
    std::unordered_map<std::string, LaidOutText> layouts;
    std::vector<std::string> icons;
    Color clear = Color::Rgba8(40, 44, 52);
    Letterbox box;
    RenderStats stats;
    SdlRenderer::Shortcuts shortcuts;
    bool batchable = false;  // the renderer draws pieces in one call faster than one by one
    SdlDrawList* record = nullptr;
    // Set at the start of each frame, for the helpers that need the camera or the resources
    // without being handed the engine.
    engine::Engine* engine = nullptr;
    // Bare pointers into the scene, gathered again for every frame; not to be used between frames,
    // when their objects may be gone.
    std::vector<engine::SpriteRenderer*> sprites;
    std::vector<std::pair<int, engine::GameObject*>> canvases;
    long long frame = 0;
    int outW = 0, outH = 0;
};

// The letterbox has to be known before anything is placed, and the sprites before ClearScreen
// looks at them. The housekeeping comes last, when no layout reference is in use any more.
void SdlRenderer::Impl::Frame(engine::Engine& e) {
    engine = &e;
    stats = {};
    ++frame;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const engine::Camera& cam = e.camera();
    box = Letterbox::Fit(outW, outH, cam.screenSize);

    // Emptied here, so that the list holds the calls of one frame only.
    if (record) record->Clear();
    sprites.clear();
    if (engine::Scene* scene = e.scene()) CollectSprites(*scene);
    const SDL_Rect screen{static_cast<int>(box.offsetX), static_cast<int>(box.offsetY),
                          static_cast<int>(std::lround(cam.screenSize.x * box.scale)),
                          static_cast<int>(std::lround(cam.screenSize.y * box.scale))};
    ClearScreen(screen);
    if (engine::Scene* scene = e.scene()) {
        DrawWorld(cam);
        DrawCanvases(*scene);
    }
    // The clip is renderer state and would otherwise go on cutting whatever is drawn after this
    // frame.
    Clip(nullptr);

    texts.EndFrame();
    // Every 300 frames, layouts not asked for in the last 180 are dropped: at frame 600 those last
    // used before frame 420 go. A text that is still shown was used this very frame and stays.
    if (frame % 300 == 0) {
        textures.Sweep();
        std::erase_if(layouts, [this](const auto& kv) { return kv.second.lastUsed < frame - 180; });
    }
}

// Paints the bars black and the game's area in the clear colour, and leaves the clip on that area.
// With clearOnce it skips the painting that would be hidden anyway; without it both steps are
// always done.
void SdlRenderer::Impl::ClearScreen(const SDL_Rect& screen) {
    const SDL_FRect inside{float(screen.x), float(screen.y), float(screen.w), float(screen.h)};
    const SDL_Color black{0, 0, 0, 255}, behind{Byte(clear.r), Byte(clear.g), Byte(clear.b), 255};
    if (!shortcuts.clearOnce) {
        Clip(nullptr);
        Clear(black);
        Clip(&screen);
        Fill(inside, behind, SDL_BLENDMODE_NONE);
        return;
    }
    // What the first sprite covers needs no clearing: the background, opaque over the whole screen.
    bool covered = false;
    // Looks for the bottom sprite that will really be drawn, with the same activity check and the
    // same Place as DrawWorld, so both agree on which one that is. Only this sprite is judged,
    // hence the break.
    for (auto* sr : sprites) {
        if (!sr->gameObject()->activeInHierarchy()) continue;
        const auto placed = Place(*sr, engine->camera());
        if (!placed) continue;
        const SDL_FRect& d = placed->dst;
        // A turned sprite could leave corners bare, and a translucent one would let the last frame
        // show through. A flip does not matter, as the covered rectangle stays the same.
        covered = placed->angle == 0 && sr->color.a >= 1 && textures.IsOpaque(placed->texture) &&
                  d.x <= inside.x && d.y <= inside.y && d.x + d.w >= inside.x + inside.w &&
                  d.y + d.h >= inside.y + inside.h;
        break;
    }
    const bool bars = screen.x > 0 || screen.y > 0 || screen.w < outW || screen.h < outH;
    Clip(nullptr);
    if (bars) {
        // Needed even when the sprite covers the game's area: the clip keeps sprites out of the
        // bars, so nothing else would paint them.
        Clear(black);
        Clip(&screen);
        if (!covered) Fill(inside, behind, SDL_BLENDMODE_NONE);
    } else {
        // Without bars a single clear in the final colour does the work of the black clear and the
        // fill.
        if (!covered) Clear(behind);
        Clip(&screen);
    }
}

// Sprites of inactive objects are still collected here; both users of the list check
// activeInHierarchy themselves.
void SdlRenderer::Impl::CollectSprites(engine::Scene& scene) {
    for (const auto& o : scene.objects()) {
        if (o->destroyed()) continue;
        for (const auto& c : o->components()) {
            auto* sr = dynamic_cast<engine::SpriteRenderer*>(c.get());
            if (sr && sr->sprite && sr->enabled() && !sr->destroyed()) sprites.push_back(sr);
        }
    }
    // Creation order breaks ties: objects are listed, and their components kept, in that order.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const auto* x, const auto* y) { return x->sortingOrder < y->sortingOrder; });
}

void SdlRenderer::Impl::DrawWorld(const engine::Camera& cam) {
    for (auto* sr : sprites) {
        if (!sr->gameObject()->activeInHierarchy()) continue;
        const auto p = Place(*sr, cam);
        if (!p) continue;
        // The plain copy is enough only when neither turned nor mirrored. An unturned sprite may
        // carry an angle of -0.0, which also equals 0.
        if (p->angle == 0 && p->flip == 0)
            Copy(p->texture, nullptr, p->dst, Bytes(sr->color));
        else
            CopyEx(p->texture, p->dst, Bytes(sr->color), p->angle, p->centre, p->flip);
        Count(stats.sprites, p->dst);
    }
}

// Works out the sprite's rectangle, pivot, angle and flip on the output. Empty when it would show
// nothing: fully transparent, under half a pixel in either direction, out of reach of the output,
// or without a texture.
std::optional<SdlRenderer::Impl::Placed> SdlRenderer::Impl::Place(const engine::SpriteRenderer& sr,
                                                                  const engine::Camera& cam) {
    if (sr.color.a <= 0) return std::nullopt;
    const engine::Transform& t = sr.transform();
    const engine::Vec3 scale = t.lossyScale();
    const Vec2 size = sr.sprite->worldSize();
    // Output pixels per world unit: the camera's scale times the letterbox's.
    const float ppu = cam.pixelsPerUnit() * box.scale;
    const float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
    if (w < 0.5f || h < 0.5f) return std::nullopt;
    const Vec2 at = box.ToOutput(cam.WorldToScreen(t.position()));
    // A negative x scale mirrors the sprite too, so together with flipX the two cancel out. The
    // size above uses the absolute scale and stays positive.
    const bool flipX = sr.flipX != (scale.x < 0), flipY = scale.y < 0;
    const Vec2 pivot = sr.sprite->pivot;
    // The pivot is a fraction with y pointing up, while output y points down, hence 1 - y;
    // mirroring swaps the side. For a sprite of 100 x 40 with pivot (0.25, 0) the centre is (25,
    // 40), so its bottom edge stands on the position; flipped in x it is (75, 40).
    SDL_FPoint centre{(flipX ? 1 - pivot.x : pivot.x) * w, (flipY ? pivot.y : 1 - pivot.y) * h};
    SDL_FRect dst{at.x - centre.x, at.y - centre.y, w, h};
    // Off screen, even when turned: its reach from the pivot is at most the diagonal.
    const float reach = w + h;
    // Tested before the texture is asked for, so a sprite out of reach asks for none. The bounds
    // are the whole output's; what lies over the bars is left to the clip.
    if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > outW || at.y - reach > outH)
        return std::nullopt;
    SDL_Texture* tex = textures.For(sr.sprite);
    if (!tex) return std::nullopt;
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise for a positive angle, so the sign is reversed.
    return Placed{tex, dst, centre, -t.rotation(), flip};
}

void SdlRenderer::Impl::DrawCanvases(engine::Scene& scene) {
    canvases.clear();
    for (const auto& o : scene.objects()) {
        // Only root objects are looked at for a canvas; everything beneath them is reached through
        // DrawUi.
        if (o->parent() || o->destroyed() || !o->activeSelf()) continue;
        auto* canvas = o->GetComponent<engine::Canvas>();
        if (canvas && canvas->enabled()) canvases.emplace_back(canvas->sortingOrder, o.get());
    }
    // Canvases of equal order keep the scene's order, the later one drawn on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [order, root] : canvases) DrawUi(root, UiStyle{});
}

// Paints the object's own components and then its children, so children lie over their parent and
// later siblings over earlier ones. The style is passed by value: what one branch changes does not
// reach its siblings.
void SdlRenderer::Impl::DrawUi(engine::GameObject* o, UiStyle style) {
    if (o->destroyed() || !o->activeSelf()) return;
    // Opacities of nested groups multiply: 0.5 inside 0.5 draws at 0.25. At zero the whole branch
    // is skipped.
    if (const auto* g = o->GetComponent<engine::UIGroup>(); g && g->enabled()) style.alpha *= g->alpha;
    if (style.alpha <= 0) return;
    UiStyle inner = style;
    for (const auto& c : o->components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (auto* text = dynamic_cast<const engine::UIText*>(c.get())) {
            DrawText(*text, style);
        } else if (auto* img = dynamic_cast<const engine::UIImage*>(c.get())) {
            // Starts from the style handed down, not from `inner`, so two images on one object do
            // not add up their effects; the children take the style of the last one drawn.
            UiStyle mine = style;
            if (auto* b = dynamic_cast<const engine::UIButton*>(img)) {
                // Disabled wins over pressed: such a button is greyed and does not shrink.
                if (!b->interactable) {
                    mine.grey = true;
                } else if (b->pressed()) {
                    // The rectangle is in canvas pixels without any style, which is what
                    // ScaledAbout expects; a parent's own scaling is already held in `mine`.
                    const Rect r = b->CanvasRect();
                    mine = mine.ScaledAbout({r.x + r.w / 2, r.y + r.h / 2}, kPressedScale);
                    mine.tint *= kPressedTint;
                }
            }
            DrawImage(*img, mine);
            inner = mine;  // what stands on a button presses and greys with it
        }
    }
    for (engine::GameObject* child : o->children()) DrawUi(child, inner);
}

void SdlRenderer::Impl::DrawImage(const engine::UIImage& img, const UiStyle& style) {
    const Color c = style.Shade(img.color);
    if (c.a <= 0) return;
    SDL_FRect dst = Out(style.Apply(img.CanvasRect()));
    if (dst.w <= 0 || dst.h <= 0) return;
    // Without a sprite the image is a box of plain colour, its corner radius scaled along with the
    // box.
    if (!img.sprite) {
        DrawBox(dst, img.cornerRadius * box.scale * style.a, c);
        Count(stats.boxes, dst);
        return;
    }
    // Shade only greys the colour the picture is multiplied by, which would leave a coloured
    // picture coloured; so the texture is asked for with the grey flag too.
    SDL_Texture* tex = textures.For(img.sprite, style.grey);
    if (!tex) return;
    const int iw = img.sprite->image->width, ih = img.sprite->image->height;
    if (img.slice > 0) {
        // The slice serves twice: in the picture's own pixels as the source border, and scaled to
        // the output as the border drawn.
        DrawNine(tex, iw, ih, img.slice, dst, img.slice * box.scale * style.a, c);
    } else {
        if (img.preserveAspect) {
            // The largest size that fits, centred: a picture of 100 x 50 in a space of 200 x 200
            // gets k = 2 and is drawn 200 x 100, 50 pixels down.
            const float k = std::min(dst.w / iw, dst.h / ih);
            dst = {dst.x + (dst.w - iw * k) / 2, dst.y + (dst.h - ih * k) / 2, iw * k, ih * k};
        }
        DrawTexture(tex, dst, c);
    }
    Count(stats.images, dst);
}

// Draws a picture so that its corners keep their proportions while the edges and the middle
// stretch to fill d.
void SdlRenderer::Impl::DrawNine(SDL_Texture* t, int sw, int sh, float sourceBorder, SDL_FRect d,
                                 float border, Color c) {
    // Whole pixels, so the nine pieces meet without seams.
    const float x0 = std::round(d.x), y0 = std::round(d.y);
    // The far edge is rounded, not the width, so that boxes sharing an edge still meet: x = 10.4
    // with width 20.3 runs from 10 to 31.
    const float x3 = std::round(d.x + d.w), y3 = std::round(d.y + d.h);
    // No border may exceed half the box: at 30 pixels wide a border of 20 becomes 15, the middle
    // column is empty and is skipped below.
    border = std::round(std::min({border, (x3 - x0) / 2, (y3 - y0) / 2}));
    if (border < 1 || sourceBorder < 1) {
        DrawTexture(t, {x0, y0, x3 - x0, y3 - y0}, c);
        return;
    }
    const SDL_Color tint = Bytes(c);
    const float xs[4] = {x0, x0 + border, x3 - border, x3}, ys[4] = {y0, y0 + border, y3 - border, y3};
    // Source columns and rows: the two edges, and the middle that stretches (at least two pixels
    // from the centre, when the edges meet, as on a disc).
    auto spans = [](int size, float b, int out[3][2]) {
        // Gives start and length of each span. Size 64 with border 20 gives (0, 20), (20, 24),
        // (44, 20); with border 32 the edges meet, and the middle takes the two pixels from 31.
        const int e = std::min(static_cast<int>(b), size / 2);
        out[0][0] = 0, out[0][1] = e;
        out[2][0] = size - e, out[2][1] = e;
        if (size - 2 * e >= 1)
            out[1][0] = e, out[1][1] = size - 2 * e;
        else
            out[1][0] = std::max(0, size / 2 - 1), out[1][1] = std::min(size, 2);
    };
    int cols[3][2], rows[3][2];
    spans(sw, sourceBorder, cols);
    spans(sh, sourceBorder, rows);
    if (!(shortcuts.batchPieces && batchable)) {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const SDL_FRect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (dst.w <= 0 || dst.h <= 0) continue;
                const SDL_Rect src{cols[i][0], rows[j][0], cols[i][1], rows[j][1]};
                Copy(t, &src, dst, tint);
            }
        return;
    }
    // The nine pieces as one call: two triangles each, corners and texture points as a copy
    // of each piece would place them.
    SDL_Vertex v[9 * 4];
    // Room for all nine pieces, with four vertices and six indices each; empty pieces leave the
    // tail unused, and nv and ni say how much is filled.
    int index[9 * 6];
    int nv = 0, ni = 0;
    const float tw = static_cast<float>(sw), th = static_cast<float>(sh);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            // Texture points are fractions of the picture's size, so sw and sh must be the size
            // the spans were cut from.
            const float u0 = cols[i][0] / tw, u1 = (cols[i][0] + cols[i][1]) / tw;
            const float v0 = rows[j][0] / th, v1 = (rows[j][0] + rows[j][1]) / th;
            v[nv + 0] = {{xs[i], ys[j]}, tint, {u0, v0}};
            v[nv + 1] = {{xs[i + 1], ys[j]}, tint, {u1, v0}};
            v[nv + 2] = {{xs[i], ys[j + 1]}, tint, {u0, v1}};
            v[nv + 3] = {{xs[i + 1], ys[j + 1]}, tint, {u1, v1}};
            // The triangles 0-1-2 and 1-3-2 share the diagonal from top right to bottom left; nv
            // shifts them to this piece's own four vertices.
            for (int k : {0, 1, 2, 1, 3, 2}) index[ni++] = nv + k;
            nv += 4;
        }
    if (nv > 0) Geometry(t, tint, v, nv, index, ni);
}

// Rounded corners are the quarters of a disc picture cut into nine, so one texture serves every
// radius. A radius beyond half the box is limited in DrawNine: 100 x 40 with radius 50 gets 20 and
// becomes a pill. Below one pixel a plain fill does.
void SdlRenderer::Impl::DrawBox(SDL_FRect r, float radius, Color c) {
    if (radius < 1) {
        Fill(r, Bytes(c), SDL_BLENDMODE_BLEND);
        return;
    }
    if (SDL_Texture* disc = textures.Disc())
        DrawNine(disc, 2 * SdlTextures::kDiscRadius, 2 * SdlTextures::kDiscRadius, SdlTextures::kDiscRadius,
                 r, radius, c);
}

// The key holds what parsing and placing depend on; colour, alignment and the box's width are left
// out because DrawText applies them. A pressed button changes pixelScale and so gets a layout of
// its own. The reference outlasts later insertions, as the map does not move its elements, but not
// the clean-up at the end of Frame.
const LaidOutText& SdlRenderer::Impl::Layout(const engine::UIText& t, float pixelScale) {
    std::string key =
        std::to_string(t.fontSize) + '/' + std::to_string(pixelScale) + (t.bold ? "b|" : "r|") + t.text;
    auto it = layouts.find(key);
    if (it == layouts.end()) {
        LaidOutText l;
        l.lines = ParseRichText(t.text, t.bold);
        it = layouts.emplace(std::move(key), std::move(l)).first;
        // Placed runs point into `lines`, which no longer moves once it sits in the map.
        it->second.layout = LayoutRichText(fonts, it->second.lines, t.fontSize, pixelScale);
    }
    it->second.lastUsed = frame;
    return it->second;
}

void SdlRenderer::Impl::DrawText(const engine::UIText& t, const UiStyle& style) {
    if (t.text.empty() || t.color.a <= 0 || !fonts.ok()) return;
    // The style's scale is part of the layout's, so text is laid out at its final size instead of
    // being stretched.
    const float pixelScale = box.scale * style.a;
    const LaidOutText& laid = Layout(t, pixelScale);
    const TextLayout& l = laid.layout;
    const SDL_FRect area = Out(style.Apply(t.CanvasRect()));
    // Centred in height; text taller than its box sticks out equally above and below, give or take
    // the rounding to whole pixels.
    const float top = std::round(area.y + (area.h - l.height) / 2);
    // An outline that is asked for never vanishes: a width of 1 at scale 0.4 would round to 0 and
    // is drawn as 1 pixel.
    const int outline =
        t.outline > 0 ? std::max(1, static_cast<int>(std::lround(t.outline * pixelScale))) : 0;
    for (size_t i = 0; i < l.runs.size(); ++i) {
        const PlacedRun& p = l.runs[i];
        const float lineW = l.lineWidths[l.lineOfRun[i]];
        float left = area.x;
        if (t.align == engine::TextAlign::Center) left = area.x + (area.w - lineW) / 2;
        if (t.align == engine::TextAlign::Right) left = area.x + area.w - lineW;
        const float x = std::round(left + p.x), y = top + p.y;
        if (p.run->icon >= 0) {
            // A text may name an icon that was not registered; that run is left out, and its place
            // in the line stays empty.
            if (p.run->icon >= static_cast<int>(icons.size()) || !engine) continue;
            auto sprite = engine->resources().LoadSprite(icons[p.run->icon]);
            SDL_Texture* tex = textures.For(sprite, style.grey);
            if (!tex || !sprite->image) continue;
            const float iw = static_cast<float>(sprite->image->width),
                        ih = static_cast<float>(sprite->image->height);
            const float k = std::min(p.w / iw, p.h / ih);
            const SDL_FRect dst{x + (p.w - iw * k) / 2, y + (p.h - ih * k) / 2, iw * k, ih * k};
            // White, so the icon keeps its own colours and takes only the text's opacity.
            DrawTexture(tex, dst, style.Shade({1, 1, 1, t.color.a}));
            Count(stats.icons, dst);
            continue;
        }
        // A run's own colour replaces the text's, but the opacities multiply: 0.5 on both draws at
        // 0.25.
        Color c = p.run->color.value_or(t.color);
        c.a = t.color.a * (p.run->color ? p.run->color->a : 1);
        if (outline > 0) {
            const SdlTextCache::Entry& o = texts.Get(p.run->text, p.pixels, p.run->bold, outline);
            if (o.texture) {
                Color oc = t.outlineColor;
                // The outline fades with the letters it surrounds.
                oc.a *= c.a;
                // Moved up and left by the outline's width, which the outlined picture has as a
                // margin, so that the letters drawn next sit in its middle.
                const SDL_FRect dst{x - outline, y - outline, static_cast<float>(o.w),
                                    static_cast<float>(o.h)};
                DrawTexture(o.texture, dst, style.Shade(oc));
                Count(stats.texts, dst);
            }
        }
        const SdlTextCache::Entry& e = texts.Get(p.run->text, p.pixels, p.run->bold, 0);
        if (!e.texture) continue;
        const SDL_FRect dst{x, y, static_cast<float>(e.w), static_cast<float>(e.h)};
        DrawTexture(e.texture, dst, style.Shade(c));
        Count(stats.texts, dst);
    }
}

namespace {

// The software renderer cuts pieces up again and draws them one by one: one call gains nothing.
bool DrawsPiecesInOneCall(SDL_Renderer* renderer) {
    // No renderer, or one that gives no information, counts as not gaining, and the pieces are
    // then copied one by one.
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

}  // namespace

// The renderer may be null, so that text can be measured before there is anything to draw on;
// SetTarget supplies it later.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::vector<std::string> fontFiles)
    : impl_(std::make_unique<Impl>(renderer, fontFiles)) {
    // Smooth scaling for every texture made from here on.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    impl_->batchable = DrawsPiecesInOneCall(renderer);
}

// Defined here, where Impl is a complete type, which deleting it requires.
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render(engine::Engine& engine) {
    if (impl_->renderer) impl_->Frame(engine);
}

// Works only while there is no renderer; a later call is ignored. The texture and text caches must
// get the same renderer, as their textures belong to it.
void SdlRenderer::SetTarget(SDL_Renderer* renderer) {
    if (impl_->renderer) return;
    impl_->renderer = renderer;
    impl_->batchable = DrawsPiecesInOneCall(renderer);
    impl_->textures.SetRenderer(renderer);
    impl_->texts.SetRenderer(renderer);
}
const engine::TextMeasurer& SdlRenderer::textMeasurer() const {
    return impl_->measurer;
}
// A run's icon number is an index into this list, so the order matters; the sprites are loaded
// when they are drawn.
void SdlRenderer::SetInlineIcons(std::vector<std::string> spritePaths) {
    impl_->icons = std::move(spritePaths);
}
// The alpha is not used: ClearScreen paints this colour opaque.
void SdlRenderer::SetClearColor(engine::Color color) {
    impl_->clear = color;
}
// The counts of the latest frame; the next one resets them at its start.
const RenderStats& SdlRenderer::stats() const {
    return impl_->stats;
}
void SdlRenderer::SetShortcuts(Shortcuts shortcuts) {
    impl_->shortcuts = shortcuts;
}
// The list is not owned: it must live until it is replaced here or set to null.
void SdlRenderer::RecordInto(SdlDrawList* list) {
    impl_->record = list;
}
// As the latest frame computed it, so after a resize it is out of date until the next Render.
Letterbox SdlRenderer::letterbox() const {
    return impl_->box;
}
bool SdlRenderer::fontsReady() const {
    return impl_->fonts.ok();
}

}  // namespace platform
