/*
 * Builds a fixed set of textures once and then draws them all each frame with plain SDL calls.
 * Positions, colours and text follow from the index alone, so equal arguments give the same layout
 * on each run. The renderer is borrowed and must outlive the scene, whose destructor frees the
 * textures made on it.
 */
#include "platform/bare_scene_sdl.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/text_sdl.hpp"

namespace platform {

// Each texture shares its index with its rectangle, so the two vectors of a pair must grow
// together.
struct BareScene::Impl {
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> sprites, texts;
    std::vector<SDL_FRect> spriteAt, textAt;
    float turn = 0;
};

BareScene::BareScene(SDL_Renderer* renderer, int sprites, float side, int texts)
    : impl_(std::make_unique<Impl>()) {
    impl_->renderer = renderer;
    for (int i = 0; i < sprites; ++i) {
        std::vector<Uint32> px(128 * 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const float d = std::hypot(x - 63.5f, y - 63.5f);
                // Opaque up to a radius of 60, then a soft rim: 62 pixels from the middle gives an
                // alpha of 126, and from 64 on it is 0.
                const Uint32 a = d < 60 ? 255 : d < 64 ? Uint32((64 - d) * 63) : 0;
                px[y * 128 + x] = a << 24 | Uint32(i * 37 % 256) << 16 | Uint32(x * 2) << 8 | Uint32(y * 2);
            }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 128, 128);
        // The pitch is in bytes: 128 pixels of 4 bytes a row.
        SDL_UpdateTexture(t, nullptr, px.data(), 128 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        impl_->sprites.push_back(t);
        // The remainders scatter the quads within bounds: index 12 lands at x = 40 + 1164 % 1160 =
        // 44 and y = 90 + 732 % 520 = 302.
        impl_->spriteAt.push_back({float(40 + i * 97 % 1160), float(90 + i * 61 % 520), side, side});
    }
    // Needed only while the texts are rendered; the textures made from them do not depend on the
    // fonts.
    SdlFonts fonts;
    for (int i = 0; i < texts; ++i) {
        TTF_Font* font = fonts.Get(24 + i % 3 * 4, i % 2 == 0);
        SDL_Surface* s =
            font ? TTF_RenderUTF8_Blended(font, ("Text " + std::to_string(i * 1234)).c_str(), {255, 255, 255, 255})
                 : nullptr;
        // Without a font or a surface the text is left out of both vectors, so fewer than `texts`
        // may be drawn.
        if (!s) continue;
        impl_->texts.push_back(SDL_CreateTextureFromSurface(renderer, s));
        impl_->textAt.push_back({float(20 + i * 131 % 1100), float(10 + i * 53 % 690), float(s->w), float(s->h)});
        SDL_FreeSurface(s);
    }
}

BareScene::~BareScene() {
    for (auto* t : impl_->sprites) SDL_DestroyTexture(t);
    for (auto* t : impl_->texts) SDL_DestroyTexture(t);
}

void BareScene::Frame() {
    SDL_Event e;
    // Events are taken off the queue and dropped, so it cannot fill up.
    while (SDL_PollEvent(&e)) {
    }
    SDL_Renderer* r = impl_->renderer;
    SDL_SetRenderDrawColor(r, 96, 170, 92, 255);
    SDL_RenderClear(r);
    // One angle in degrees, shared by all the turning sprites, grows by one a frame whatever the
    // frame rate.
    impl_->turn += 1;
    for (size_t i = 0; i < impl_->sprites.size(); ++i) {
        SDL_SetTextureColorMod(impl_->sprites[i], 255, 255, 255);
        SDL_SetTextureAlphaMod(impl_->sprites[i], 255);
        if (i % 4 == 0)  // some of them turn, as flying monsters do
            SDL_RenderCopyExF(r, impl_->sprites[i], nullptr, &impl_->spriteAt[i], impl_->turn, nullptr, SDL_FLIP_NONE);
        else
            SDL_RenderCopyF(r, impl_->sprites[i], nullptr, &impl_->spriteAt[i]);
    }
    for (size_t i = 0; i < impl_->texts.size(); ++i) {
        SDL_SetTextureColorMod(impl_->texts[i], 255, 240, 200);
        SDL_RenderCopyF(r, impl_->texts[i], nullptr, &impl_->textAt[i]);
    }
    SDL_RenderPresent(r);
}

}  // namespace platform
