#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/paint/image.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/render.hpp"

namespace engine {

// Sprites and sounds by resource path ("Monsters/12"). Pictures are drawn by a generator the game
// installs; a PNG with the same path under the override folder wins. Loaded once, then cached.
class Resources {
public:
    using ImageGenerator = std::function<std::optional<Image>(std::string_view path)>;
    using ImageFileLoader = std::function<std::optional<Image>(const std::string& file)>;
    using SoundGenerator = std::function<std::optional<AudioClipData>(std::string_view name)>;

    void SetImageGenerator(ImageGenerator g) { imageGen_ = std::move(g); }
    void SetImageFileLoader(ImageFileLoader l) { fileLoader_ = std::move(l); }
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
    ImageGenerator imageGen_;
    ImageFileLoader fileLoader_;
    SoundGenerator soundGen_;
    std::string overrideDir_;
    bool soundSamples_ = true;
    std::unordered_map<std::string, float> ppu_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::unordered_map<std::string, AudioClip> sounds_;
};

}  // namespace engine
