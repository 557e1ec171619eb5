#pragma once
#include <SDL.h>

#include <vector>

namespace platform {

// Every SDL drawing call of one frame with the state it was made in, as the renderer made it.
// Replayed, it draws the same pictures at the same places and sizes with plain SDL and nothing
// of the game around it: what the window's frame is measured against.
class SdlDrawList {
  public:
    struct Call {
        enum class Kind { Clear, Fill, Copy, CopyEx, Geometry, Clip } kind;
        SDL_Texture* texture = nullptr;
        SDL_Color color{255, 255, 255, 255};  // the draw colour, or the texture's colour and alpha
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        bool hasSource = false;
        SDL_Rect source{};  // also the clip rectangle
        SDL_FRect dest{};
        double angle = 0;
        SDL_FPoint centre{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        int firstVertex = 0, vertices = 0, firstIndex = 0, indices = 0;
    };

    void Clear() {
        calls_.clear();
        vertices_.clear();
        indices_.clear();
    }
    void Add(const Call& call) { calls_.push_back(call); }
    // A geometry call: its vertices and indices are kept with the list.
    void AddGeometry(Call call, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount);
    const std::vector<Call>& calls() const { return calls_; }

    // Makes every call again on `renderer`, setting what each needs as a plain program would.
    void Replay(SDL_Renderer* renderer) const;

  private:
    std::vector<Call> calls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
