#pragma once
#include <memory>

#include "engine/render.hpp"
#include "engine/scene.hpp"

namespace game {

// The templates of the home scene's board: a parking place (its badge and tier number on the
// board's label canvas), a monster with its merge animations, a gift box that opens, the flying
// copy and the coin burst.
struct HomeTemplates {
    static constexpr int kPlaceSorting = 0;
    static constexpr int kBadgeSorting = 1;
    static constexpr int kBoxSorting = 2;
    static constexpr int kMergeItemSorting = 3;
    static constexpr int kFlyerSorting = 6;
    static constexpr int kEffectSorting = 12;
    static constexpr float kMergeClip = 0.5f;
    static constexpr float kMergeDoneClip = 0.35f;
    static constexpr float kOpenClip = 0.5f;

    static engine::Template Place(engine::GameObject* labelCanvas);
    static engine::Template Monster();
    static engine::Template FlyingCopy();
    static engine::Template Box();
    static engine::Template CoinBurst();
    // The bin's picture, until it has art of its own.
    static std::shared_ptr<const engine::Sprite> BinPicture();
};

}  // namespace game
