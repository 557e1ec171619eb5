#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/resources.hpp"
#include "game/art/art_catalog.hpp"

namespace game {

constexpr int kFirstSceneIndex = 0;
constexpr int kHomeSceneIndex = 1;

// Registers the game's scenes with the engine by build index: the first scene with its play
// button, then the home scene where the game is played.
void RegisterGameScenes(engine::Engine& engine);

// The game's generated pictures and sounds (InstallGameResources), but each made once per process:
// a restart or the next test finds them ready, and any of them can be made ahead on workers.
void ShareMadeAssets(engine::Resources& resources, const ArtCatalog& catalog);

// Starts making pictures and sounds on worker threads, so that they are ready when the scenes ask.
// The window asks for the first screen's pictures and the effects before it opens, and for the
// screens' pictures and the music once its first frame is up; a headless session asks for the
// screens' pictures as it starts.
enum class AssetsAhead { FirstScreen, Screens, ScreensAndMusic };
void StartMakingAssetsAhead(AssetsAhead which);
// Starts making these pictures (for the tables installed last), each on a worker of its own: a
// scene that is about to load several big ones asks first, and they take shape side by side.
void MakePicturesAhead(const std::vector<std::string>& paths);

// For a window: the game's sounds, except that a music loop comes back at once without its samples
// (they take a while to make, and nobody hears the first screen's music). The audio output finds
// them with GameSoundSamples when the loop first plays; by then a worker has long made them.
engine::Resources::SoundGenerator SoundsWithMusicLater();
// A game sound's samples by the name the game plays it by; waits until they are made.
std::shared_ptr<const engine::AudioClipData> GameSoundSamples(const std::string& name);

// Waits until the workers are done: before the program ends, so that none of them still runs
// while the program's statics go away.
void WaitForAssetsMadeAhead();

// What the first scene does before the home scene is entered; the headless runner, which starts
// on the home scene, calls this first.
void PrepareFromFirstScene(engine::Engine& engine);

}  // namespace game
