#pragma once
#include "engine/runtime/engine.hpp"

namespace game {

constexpr int kFirstSceneIndex = 0;
constexpr int kHomeSceneIndex = 1;

// Registers the game's scenes with the engine by build index: the first scene with its play
// button, then the home scene where the game is played.
void RegisterGameScenes(engine::Engine& engine);

// What the first scene does before the home scene is entered; the headless runner, which starts
// on the home scene, calls this first.
void PrepareFromFirstScene(engine::Engine& engine);

}  // namespace game
