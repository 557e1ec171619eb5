/*
 * Turns sprite images into SDL textures and keeps them in a map keyed by the sprite's address. For
 * looks up the entry and, the first time the plain or grey variant is wanted, passes the pixels
 * through Prepare and Upload. Entries hold their sprite weakly, so Sweep can find the dead ones
 * and free their textures. Upload and Destroy together keep the set of opaque textures in step
 * with the live ones.
 */
#include "platform/textures_sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/runtime/log.hpp"

namespace platform {

// Must run while the renderer still exists, because destroying an SDL renderer frees its textures
// too.
SdlTextures::~SdlTextures() {
    for (auto& [key, e] : entries_) {
        Destroy(e.texture);
        Destroy(e.grey);
    }
    Destroy(disc_);
}

void SdlTextures::Destroy(SDL_Texture* texture) {
    if (!texture) return;
    // Forgotten first: a later texture at the same address would otherwise pass for opaque.
    opaque_.erase(texture);
    SDL_DestroyTexture(texture);
}

std::optional<engine::Image> SdlTextures::Prepare(const engine::Image& image, bool grey) {
    // Only see-through pixels take a bled colour; an opaque picture (the background) has none.
    bool seeThrough = false;
    for (size_t i = 3; i < image.rgba.size() && !seeThrough; i += 4) seeThrough = image.rgba[i] == 0;
    if (!seeThrough && !grey) return std::nullopt;
    engine::Image out = image;
    const int w = out.width, h = out.height;
    if (grey) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = out.pixel(x, y);
                // The weights add up to 100, so l stays within 0 to 255. Below, black becomes 60
                // and white 60 + 191 = 251.
                const int l = (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
                // Lighter than plain luminance: a disabled control reads as faded, not dark.
                const std::uint8_t v = static_cast<std::uint8_t>(std::min(255, 60 + l * 3 / 4));
                p[0] = p[1] = p[2] = v;
            }
    }
    // Two passes of bleeding reach as far as smooth scaling samples at the sizes we draw.
    for (int pass = 0; pass < 2 && seeThrough; ++pass) {
        // Each pass reads a snapshot, so colour spreads exactly one pixel per pass whatever the
        // scan order.
        const engine::Image src = out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (src.pixel(x, y)[3] != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::uint8_t* q = src.pixel(nx, ny);
                        // See-through neighbours are skipped in the first pass; in the second they
                        // count if not pure black, which carries the first pass's fill one pixel
                        // further.
                        if (q[3] == 0 && !(pass > 0 && (q[0] | q[1] | q[2]))) continue;
                        r += q[0], g += q[1], b += q[2], ++n;
                    }
                if (n == 0) continue;
                std::uint8_t* p = out.pixel(x, y);
                // Alpha stays 0: the pixel remains invisible and only lends its colour to scaling.
                p[0] = static_cast<std::uint8_t>(r / n);
                p[1] = static_cast<std::uint8_t>(g / n);
                p[2] = static_cast<std::uint8_t>(b / n);
            }
    }
    return out;
}

SDL_Texture* SdlTextures::Upload(const engine::Image& image) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        engine::Log().error("Cannot make a {}x{} texture: {}", image.width, image.height, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    bool opaque = true;
    for (size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    if (opaque) opaque_.insert(t);
    return t;
}

SDL_Texture* SdlTextures::For(const std::shared_ptr<const engine::Sprite>& sprite, bool grey) {
    if (!sprite || !sprite->image || sprite->image->empty()) return nullptr;
    Entry& e = entries_[sprite.get()];
    // A fresh entry also counts as expired, but it has no textures to destroy.
    if (e.sprite.expired() && (e.texture || e.grey)) {
        // The address belongs to a new sprite now.
        Destroy(e.texture);
        Destroy(e.grey);
        e = Entry{};
    }
    e.sprite = sprite;
    SDL_Texture*& slot = grey ? e.grey : e.texture;
    // A failed upload leaves the slot null, so the next call tries again.
    if (!slot) {
        const auto prepared = Prepare(*sprite->image, grey);
        slot = Upload(prepared ? *prepared : *sprite->image);
    }
    return slot;
}

SDL_Texture* SdlTextures::Disc() {
    if (disc_) return disc_;
    const int d = 2 * kDiscRadius;
    engine::Image img(d, d);
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const float dx = x + 0.5f - kDiscRadius, dy = y + 0.5f - kDiscRadius;
            const float edge = kDiscRadius - std::sqrt(dx * dx + dy * dy);
            std::uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            // Alpha ramps over one pixel across the rim: a pixel centre exactly on it gets 0.5 *
            // 255, cut to 127.
            p[3] = static_cast<std::uint8_t>(std::clamp(edge + 0.5f, 0.0f, 1.0f) * 255);
        }
    disc_ = Upload(img);
    return disc_;
}

// Texture pointers obtained earlier for a sprite that has since died dangle after this call.
void SdlTextures::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.sprite.expired()) {
            Destroy(it->second.texture);
            Destroy(it->second.grey);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
