#pragma once
#include <memory>

struct SDL_Renderer;

namespace platform {

// What the game's window is measured against: plain SDL2 doing the same drawing with none of the
// game around it.

// Draws, every frame, `sprites` textured quads of `spriteSide` output pixels (each its own
// texture, see-through at the edges, blended) and `texts` pieces of text rendered once with
// SDL2_ttf, then presents.
class BareScene {
public:
    BareScene(SDL_Renderer* renderer, int sprites, float spriteSide, int texts);
    ~BareScene();
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;

    void Frame();  // events, clear, draw, present

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
