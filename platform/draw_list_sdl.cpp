/*
 * Stores one frame's SDL calls in order and makes them again on a renderer. Geometry calls share
 * one vertex array and one index array, and each reaches its own part by offset and count. Replay
 * only reads the list, so a frame can be drawn repeatedly while the textures it points to still
 * exist.
 */
#include "platform/draw_list_sdl.hpp"

namespace platform {

void SdlDrawList::AddGeometry(Call call, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
    call.kind = Call::Kind::Geometry;
    // Offsets are taken before the insert: with 4 vertices and 6 indices stored, the next call
    // gets firstVertex 4 and firstIndex 6. Pointers would not do, since the arrays can move as
    // they grow.
    call.firstVertex = static_cast<int>(vertices_.size());
    call.vertices = vertexCount;
    call.firstIndex = static_cast<int>(indices_.size());
    call.indices = indexCount;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    if (indices) indices_.insert(indices_.end(), indices, indices + indexCount);
    calls_.push_back(call);
}

void SdlDrawList::Replay(SDL_Renderer* r) const {
    for (const Call& c : calls_) {
        switch (c.kind) {
            case Call::Kind::Clear:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(r);
                break;
            case Call::Kind::Fill:
                SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(r, &c.dest);
                break;
            case Call::Kind::Clip:
                SDL_RenderSetClipRect(r, c.hasSource ? &c.source : nullptr);
                break;
            case Call::Kind::Copy:
            case Call::Kind::CopyEx:
            case Call::Kind::Geometry:
                // SDL keeps tint, alpha and blend mode on the texture itself, so without these a
                // call would inherit what the last one left there.
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_SetTextureBlendMode(c.texture, c.blend);
                if (c.kind == Call::Kind::Copy)
                    SDL_RenderCopyF(r, c.texture, c.hasSource ? &c.source : nullptr, &c.dest);
                else if (c.kind == Call::Kind::CopyEx)
                    SDL_RenderCopyExF(r, c.texture, c.hasSource ? &c.source : nullptr, &c.dest, c.angle,
                                      &c.centre, c.flip);
                else
                    SDL_RenderGeometry(r, c.texture, vertices_.data() + c.firstVertex, c.vertices,
                                       c.indices ? indices_.data() + c.firstIndex : nullptr, c.indices);
                break;
        }
    }
}

}  // namespace platform
