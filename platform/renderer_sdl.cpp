#include "platform/renderer_sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/paint/image.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "platform/text_sdl.hpp"
#include "platform/textures_sdl.hpp"

namespace platform {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// What a pressed or disabled button passes down to everything drawn on it: a uniform scale
// about a point (canvas pixels), a darkening and the grey of a disabled control.
struct UiStyle {
    float a = 1;  // canvas point p is drawn at a * p + b
    Vec2 b{0, 0};
    float tint = 1;
    bool grey = false;

    Rect Apply(Rect r) const { return {a * r.x + b.x, a * r.y + b.y, a * r.w, a * r.h}; }
    UiStyle ScaledAbout(Vec2 c, float k) const {
        UiStyle s = *this;
        s.a = a * k;
        s.b = {a * c.x * (1 - k) + b.x, a * c.y * (1 - k) + b.y};
        return s;
    }
    Color Shade(Color c) const {
        if (grey) {
            const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            const float v = 0.25f + l * 0.7f;
            c = {v, v, v, c.a * 0.85f};
        }
        return {c.r * tint, c.g * tint, c.b * tint, c.a};
    }
};

constexpr float kPressedScale = 0.93f;
constexpr float kPressedTint = 0.82f;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

struct LaidOutText {
    std::vector<RichLine> lines;
    TextLayout layout;
    long long lastUsed = 0;
};

}  // namespace

Letterbox Letterbox::Fit(int outputWidth, int outputHeight, engine::Vec2 logical) {
    Letterbox b;
    if (outputWidth <= 0 || outputHeight <= 0 || logical.x <= 0 || logical.y <= 0) return b;
    b.scale = std::min(outputWidth / logical.x, outputHeight / logical.y);
    b.offsetX = std::floor((outputWidth - logical.x * b.scale) / 2);
    b.offsetY = std::floor((outputHeight - logical.y * b.scale) / 2);
    return b;
}

struct SdlRenderer::Impl {
    Impl(SDL_Renderer* r, const std::vector<std::string>& fontFiles)
        : renderer(r),
          fonts(fontFiles.size() > 0 ? fontFiles[0] : SdlFonts::kRegular,
                fontFiles.size() > 1 ? fontFiles[1] : SdlFonts::kBold),
          measurer(fonts),
          textures(r),
          texts(r, fonts) {}

    void Frame(engine::Engine& e);
    void DrawWorld(engine::Scene& scene, const engine::Camera& cam);
    void DrawSprite(const engine::SpriteRenderer& sr, const engine::Camera& cam);
    void DrawCanvases(engine::Scene& scene);
    void DrawUi(engine::GameObject* o, UiStyle style);
    void DrawImage(const engine::UIImage& img, const UiStyle& style);
    void DrawBox(SDL_FRect r, float radius, Color c);
    void DrawNine(SDL_Texture* t, int sw, int sh, float sourceBorder, SDL_FRect d, float border, Color c);
    void DrawText(const engine::UIText& t, const UiStyle& style);
    void DrawTexture(SDL_Texture* t, SDL_FRect dst, Color c) {
        Tint(t, c);
        SDL_RenderCopyF(renderer, t, nullptr, &dst);
    }
    void Count(int& counter, const SDL_FRect& dst) {
        ++counter;
        stats.area += double(dst.w) * dst.h;
    }
    SDL_FRect Out(Rect r) const {
        return {box.offsetX + r.x * box.scale, box.offsetY + r.y * box.scale, r.w * box.scale,
                r.h * box.scale};
    }
    const LaidOutText& Layout(const engine::UIText& t, float pixelScale);

    SDL_Renderer* renderer;
    SdlFonts fonts;
    SdlTextMeasurer measurer;
    SdlTextures textures;
    SdlTextCache texts;
    std::unordered_map<std::string, LaidOutText> layouts;
    std::vector<std::string> icons;
    Color clear = Color::Rgba8(40, 44, 52);
    Letterbox box;
    RenderStats stats;
    engine::Engine* engine = nullptr;
    std::vector<engine::SpriteRenderer*> sprites;
    std::vector<std::pair<int, engine::GameObject*>> canvases;
    long long frame = 0;
    int outW = 0, outH = 0;
};

void SdlRenderer::Impl::Frame(engine::Engine& e) {
    engine = &e;
    stats = {};
    ++frame;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const engine::Camera& cam = e.camera();
    box = Letterbox::Fit(outW, outH, cam.screenSize);

    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect screen{static_cast<int>(box.offsetX), static_cast<int>(box.offsetY),
                          static_cast<int>(std::lround(cam.screenSize.x * box.scale)),
                          static_cast<int>(std::lround(cam.screenSize.y * box.scale))};
    SDL_RenderSetClipRect(renderer, &screen);
    SDL_SetRenderDrawColor(renderer, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderFillRect(renderer, &screen);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    if (engine::Scene* scene = e.scene()) {
        DrawWorld(*scene, cam);
        DrawCanvases(*scene);
    }
    SDL_RenderSetClipRect(renderer, nullptr);

    texts.EndFrame();
    if (frame % 300 == 0) {
        textures.Sweep();
        std::erase_if(layouts, [this](const auto& kv) { return kv.second.lastUsed < frame - 180; });
    }
}

void SdlRenderer::Impl::DrawWorld(engine::Scene& scene, const engine::Camera& cam) {
    sprites.clear();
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
    for (auto* sr : sprites)
        if (sr->gameObject()->activeInHierarchy()) DrawSprite(*sr, cam);
}

void SdlRenderer::Impl::DrawSprite(const engine::SpriteRenderer& sr, const engine::Camera& cam) {
    if (sr.color.a <= 0) return;
    const engine::Transform& t = sr.transform();
    const engine::Vec3 scale = t.lossyScale();
    const Vec2 size = sr.sprite->worldSize();
    const float ppu = cam.pixelsPerUnit() * box.scale;
    const float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
    if (w < 0.5f || h < 0.5f) return;
    const Vec2 at = box.ToOutput(cam.WorldToScreen(t.position()));
    const bool flipX = sr.flipX != (scale.x < 0), flipY = scale.y < 0;
    const Vec2 pivot = sr.sprite->pivot;
    SDL_FPoint centre{(flipX ? 1 - pivot.x : pivot.x) * w, (flipY ? pivot.y : 1 - pivot.y) * h};
    SDL_FRect dst{at.x - centre.x, at.y - centre.y, w, h};
    // Off screen, even when turned: its reach from the pivot is at most the diagonal.
    const float reach = w + h;
    if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > outW || at.y - reach > outH) return;
    SDL_Texture* tex = textures.For(sr.sprite);
    if (!tex) return;
    Tint(tex, sr.color);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    const double angle = -t.rotation();
    if (angle == 0 && flip == 0)
        SDL_RenderCopyF(renderer, tex, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer, tex, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
    Count(stats.sprites, dst);
}

void SdlRenderer::Impl::DrawCanvases(engine::Scene& scene) {
    canvases.clear();
    for (const auto& o : scene.objects()) {
        if (o->parent() || o->destroyed() || !o->activeSelf()) continue;
        auto* canvas = o->GetComponent<engine::Canvas>();
        if (canvas && canvas->enabled()) canvases.emplace_back(canvas->sortingOrder, o.get());
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [order, root] : canvases) DrawUi(root, UiStyle{});
}

void SdlRenderer::Impl::DrawUi(engine::GameObject* o, UiStyle style) {
    if (o->destroyed() || !o->activeSelf()) return;
    UiStyle inner = style;
    for (const auto& c : o->components()) {
        if (!c->enabled() || c->destroyed()) continue;
        if (auto* text = dynamic_cast<const engine::UIText*>(c.get())) {
            DrawText(*text, style);
        } else if (auto* img = dynamic_cast<const engine::UIImage*>(c.get())) {
            UiStyle mine = style;
            if (auto* b = dynamic_cast<const engine::UIButton*>(img)) {
                if (!b->interactable) {
                    mine.grey = true;
                } else if (b->pressed()) {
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
    if (!img.sprite) {
        DrawBox(dst, img.cornerRadius * box.scale * style.a, c);
        Count(stats.boxes, dst);
        return;
    }
    SDL_Texture* tex = textures.For(img.sprite, style.grey);
    if (!tex) return;
    const int iw = img.sprite->image->width, ih = img.sprite->image->height;
    if (img.slice > 0) {
        DrawNine(tex, iw, ih, img.slice, dst, img.slice * box.scale * style.a, c);
    } else {
        if (img.preserveAspect) {
            const float k = std::min(dst.w / iw, dst.h / ih);
            dst = {dst.x + (dst.w - iw * k) / 2, dst.y + (dst.h - ih * k) / 2, iw * k, ih * k};
        }
        DrawTexture(tex, dst, c);
    }
    Count(stats.images, dst);
}

void SdlRenderer::Impl::DrawNine(SDL_Texture* t, int sw, int sh, float sourceBorder, SDL_FRect d,
                                 float border, Color c) {
    // Whole pixels, so the nine pieces meet without seams.
    const float x0 = std::round(d.x), y0 = std::round(d.y);
    const float x3 = std::round(d.x + d.w), y3 = std::round(d.y + d.h);
    border = std::round(std::min({border, (x3 - x0) / 2, (y3 - y0) / 2}));
    if (border < 1 || sourceBorder < 1) {
        DrawTexture(t, {x0, y0, x3 - x0, y3 - y0}, c);
        return;
    }
    Tint(t, c);
    const float xs[4] = {x0, x0 + border, x3 - border, x3}, ys[4] = {y0, y0 + border, y3 - border, y3};
    // Source columns and rows: the two edges, and the middle that stretches (at least two pixels
    // from the centre, when the edges meet, as on a disc).
    auto spans = [](int size, float b, int out[3][2]) {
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
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_FRect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (dst.w <= 0 || dst.h <= 0) continue;
            const SDL_Rect src{cols[i][0], rows[j][0], cols[i][1], rows[j][1]};
            SDL_RenderCopyF(renderer, t, &src, &dst);
        }
}

void SdlRenderer::Impl::DrawBox(SDL_FRect r, float radius, Color c) {
    if (radius < 1) {
        SDL_SetRenderDrawColor(renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRectF(renderer, &r);
        return;
    }
    if (SDL_Texture* disc = textures.Disc())
        DrawNine(disc, 2 * SdlTextures::kDiscRadius, 2 * SdlTextures::kDiscRadius, SdlTextures::kDiscRadius,
                 r, radius, c);
}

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
    const float pixelScale = box.scale * style.a;
    const LaidOutText& laid = Layout(t, pixelScale);
    const TextLayout& l = laid.layout;
    const SDL_FRect area = Out(style.Apply(t.CanvasRect()));
    const float top = std::round(area.y + (area.h - l.height) / 2);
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
            if (p.run->icon >= static_cast<int>(icons.size()) || !engine) continue;
            auto sprite = engine->resources().LoadSprite(icons[p.run->icon]);
            SDL_Texture* tex = textures.For(sprite, style.grey);
            if (!tex || !sprite->image) continue;
            const float iw = static_cast<float>(sprite->image->width),
                        ih = static_cast<float>(sprite->image->height);
            const float k = std::min(p.w / iw, p.h / ih);
            const SDL_FRect dst{x + (p.w - iw * k) / 2, y + (p.h - ih * k) / 2, iw * k, ih * k};
            DrawTexture(tex, dst, style.Shade({1, 1, 1, t.color.a}));
            Count(stats.icons, dst);
            continue;
        }
        Color c = p.run->color.value_or(t.color);
        c.a = t.color.a * (p.run->color ? p.run->color->a : 1);
        if (outline > 0) {
            const SdlTextCache::Entry& o = texts.Get(p.run->text, p.pixels, p.run->bold, outline);
            if (o.texture) {
                Color oc = t.outlineColor;
                oc.a *= c.a;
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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::vector<std::string> fontFiles)
    : impl_(std::make_unique<Impl>(renderer, fontFiles)) {
    // Smooth scaling for every texture made from here on.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render(engine::Engine& engine) {
    if (impl_->renderer) impl_->Frame(engine);
}

void SdlRenderer::SetTarget(SDL_Renderer* renderer) {
    if (impl_->renderer) return;
    impl_->renderer = renderer;
    impl_->textures.SetRenderer(renderer);
    impl_->texts.SetRenderer(renderer);
}
const engine::TextMeasurer& SdlRenderer::textMeasurer() const {
    return impl_->measurer;
}
void SdlRenderer::SetInlineIcons(std::vector<std::string> spritePaths) {
    impl_->icons = std::move(spritePaths);
}
void SdlRenderer::SetClearColor(engine::Color color) {
    impl_->clear = color;
}
const RenderStats& SdlRenderer::stats() const {
    return impl_->stats;
}
Letterbox SdlRenderer::letterbox() const {
    return impl_->box;
}
bool SdlRenderer::fontsReady() const {
    return impl_->fonts.ok();
}

}  // namespace platform
