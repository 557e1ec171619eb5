#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/resources.hpp"
#include "game/art/art_catalog.hpp"

class GameConfigs;

namespace game {

// The game's resources: its generated pictures and sounds, each made once per process (a restart
// or the next test finds them ready), and the worker threads that make them ahead.

// What the art generator must know about the tables: every monster with its tier, the number of
// tiers and of airline levels.
ArtCatalog MakeArtCatalog(const GameConfigs& configs);

// How much of the sounds a run makes.
enum class SoundSamples {
    // Headless: clips keep their names and are recorded, but no audio is made.
    None,
    // Every sound's samples, made when it is first loaded.
    All,
    // A window with an audio output: the effects as for All, but a music loop comes back at once
    // without its samples (they take a while to make, and nobody hears the first screen's music).
    // The output takes them from GameSoundSamples when the loop first plays; by then a worker has
    // long made them.
    MusicLater,
};

struct ResourceOptions {
    std::string overrideFolder;  // a PNG here with a picture's path wins over the generated one
    SoundSamples sounds = SoundSamples::All;
    // False where nothing is ever seen (headless): pictures are described, their sizes as painted
    // ones have, and none is painted, ahead or when loaded.
    bool paintPictures = true;
};

// Installs the game's pictures and sounds into an engine's resources, for the tables given. The
// pictures asked for ahead (MakePicturesAhead) are those of the tables installed last.
void InstallGameResources(engine::Resources& resources, const GameConfigs& configs,
                          const ResourceOptions& options);

// Starts making pictures and sounds on worker threads, so that they are ready when the scenes ask.
// The window asks for the first screen's pictures and the effects before it opens, and for the
// screens' pictures and the music once its first frame is up; a headless session asks for the
// screens' pictures as it starts.
enum class AssetsAhead { FirstScreen, Screens, ScreensAndMusic };
void StartMakingAssetsAhead(AssetsAhead which);
// Starts making these pictures (for the tables installed last), each on a worker of its own: a
// scene that is about to load several big ones asks first, and they take shape side by side.
// Nothing is made when the resources installed last paint no pictures.
void MakePicturesAhead(const std::vector<std::string>& paths);

// A game sound's samples by the name the game plays it by; waits until they are made.
std::shared_ptr<const engine::AudioClipData> GameSoundSamples(const std::string& name);

// Waits until the workers are done: before the program ends, so that none of them still runs
// while the program's statics go away.
void WaitForAssetsMadeAhead();

}  // namespace game
