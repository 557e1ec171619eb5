#pragma once
#include "engine/engine.hpp"

namespace game {

constexpr int kFirstSceneIndex = 0;
constexpr int kHomeSceneIndex = 1;

// Registers the game's scenes with the engine by build index: the first scene with its play
// button, then the home scene where the game is played. Installs the game's art and sound first.
void RegisterGameScenes(engine::Engine& engine);

// The game's generated pictures (for the monsters of the loaded tables) and sounds, as the
// engine's resources. Each is made once per process.
void InstallGameArtAndSound(engine::Engine& engine);

// Starts making pictures and sounds on worker threads, so that they are ready when the scenes ask.
// The window asks for the first screen's (with every sound) before it opens, and for the screens'
// pictures once its first frame is up; a session asks for the screens' pictures as it starts.
enum class AssetsAhead { FirstScreen, Screens };
void StartMakingAssetsAhead(AssetsAhead which);
// Waits until the workers are done: before the program ends, so that none of them still runs
// while the program's statics go away.
void WaitForAssetsMadeAhead();

// What the first scene does before the home scene is entered; the headless runner, which starts
// on the home scene, calls this first.
void PrepareFromFirstScene(engine::Engine& engine);

}  // namespace game
