#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/paint/image.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/render.hpp"

namespace engine {

// Sprites and sounds by resource path ("Monsters/12"). Pictures are drawn by a generator the game
// installs; a PNG with the same path under the override folder wins, up to kMaxOverrideSide pixels
// a side (a larger one is drawn instead, with a warning). Loaded once, then cached. A run that
// shows nothing installs a describer instead of the generator: its sprites have their size and
// no pixels, and nothing is painted (an override PNG is still read: only it knows its own size).
class Resources {
  public:
    // An override picture may be this large at most: 16 MB of pixels, already more than any
    // picture of the game needs (a 16384-pixel square would cost a gigabyte).
    static constexpr std::uint32_t kMaxOverrideSide = 2048;

    using ImageGenerator = std::function<std::optional<Image>(std::string_view path)>;
    // Turns the bytes of an override file into a picture; nullopt when they are none.
    using ImageDecoder = std::function<std::optional<Image>(const std::vector<std::uint8_t>& bytes)>;
    using SoundGenerator = std::function<std::optional<AudioClipData>(std::string_view name)>;
    // The size the generator's picture for `path` would have; nullopt when it would have none.
    using ImageDescriber = std::function<std::optional<ImageSize>(std::string_view path)>;

    void SetImageGenerator(ImageGenerator g) { imageGen_ = std::move(g); }
    // Set (not empty), pictures are described by it and the generator is not asked.
    void SetImageDescriber(ImageDescriber d) { describer_ = std::move(d); }
    void SetImageDecoder(ImageDecoder d) { decoder_ = std::move(d); }
    void SetOverrideFolder(std::string dir) { overrideDir_ = std::move(dir); }
    void SetSoundGenerator(SoundGenerator g) { soundGen_ = std::move(g); }
    // Headless runs skip making sample data; clips keep their names.
    void SetSoundSamplesEnabled(bool on) { soundSamples_ = on; }
    void SetPixelsPerUnit(std::string_view prefix, float ppu) { ppu_[std::string(prefix)] = ppu; }

    // Never empty: a missing picture is a visible placeholder, and one error in the log.
    std::shared_ptr<const Sprite> LoadSprite(const std::string& path);
    AudioClip LoadAudio(const std::string& name);
    void Clear();

  private:
    std::optional<Image> LoadOverride(const std::string& file) const;

    ImageGenerator imageGen_;
    ImageDescriber describer_;
    ImageDecoder decoder_;
    SoundGenerator soundGen_;
    std::string overrideDir_;
    bool soundSamples_ = true;
    std::unordered_map<std::string, float> ppu_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::unordered_map<std::string, AudioClip> sounds_;
};

}  // namespace engine
