#pragma once
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/paint/image.hpp"
#include "engine/runtime/render.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// One texture per sprite, made on first draw and kept while the sprite lives; a grey twin for
// disabled buttons is made when first asked for.
class SdlTextures {
  public:
    explicit SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    // Before the first texture is made.
    void SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    SDL_Texture* For(const std::shared_ptr<const engine::Sprite>& sprite, bool grey = false);
    // Whether every pixel of a texture made here is opaque: it may be drawn without blending.
    bool IsOpaque(const SDL_Texture* texture) const { return opaque_.count(texture) > 0; }
    // A white disc, smooth at its edge: the corners of rounded boxes.
    SDL_Texture* Disc();
    static constexpr int kDiscRadius = 64;
    // Drops the textures of sprites nobody holds any more.
    void Sweep();
    size_t size() const { return entries_.size(); }

    // Pixels ready to upload: colours bled into the see-through pixels next to opaque ones, so
    // smooth scaling does not draw dark fringes; `grey` turns the picture grey. Nothing when the
    // picture can go up as it is (opaque, and not to be greyed).
    static std::optional<engine::Image> Prepare(const engine::Image& image, bool grey);

  private:
    SDL_Texture* Upload(const engine::Image& image);
    void Destroy(SDL_Texture* texture);
    struct Entry {
        std::weak_ptr<const engine::Sprite> sprite;
        SDL_Texture* texture = nullptr;
        SDL_Texture* grey = nullptr;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const engine::Sprite*, Entry> entries_;
    SDL_Texture* disc_ = nullptr;
    std::unordered_set<const SDL_Texture*> opaque_;
};

}  // namespace platform
