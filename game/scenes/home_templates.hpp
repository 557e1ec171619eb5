#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"

namespace game {

// The templates of the home scene's board: a parking place (the screen's place with the board's
// part: its tier number on the board's label canvas), a monster with its merge animations, a gift
// box that opens, the flying copy and the coin burst. What draws over what is in draw_order.hpp.
struct HomeTemplates {
    static constexpr int kBurstCoins = 5;
    static constexpr float kMergeClip = 0.5f;
    static constexpr float kMergeDoneClip = 0.35f;
    static constexpr float kOpenClip = 0.5f;

    // `screenPlace` makes the place's look with its hidden badge "LvBackground".
    static engine::Template Place(engine::Template screenPlace, engine::GameObject* labelCanvas);
    static engine::Template Monster();
    static engine::Template FlyingCopy();
    static engine::Template Box();
    static engine::Template CoinBurst();
};

}  // namespace game
