#include "engine/runtime/resources.hpp"

#include <filesystem>
#include <system_error>

#include "engine/runtime/log.hpp"

namespace engine {

std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;

    std::optional<Image> img;
    if (fileLoader_ && !overrideDir_.empty()) {
        const std::string file = overrideDir_ + "/" + path + ".png";
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            img = fileLoader_(file);
            if (!img) Log().warn("Could not read the picture '{}'; drawing it instead", file);
        }
    }
    if (!img && imageGen_) img = imageGen_(path);
    if (!img || img->empty()) {
        // An error, not a warning: the player sees the stand-in, and scenarios' "log_errors" must too.
        Log().error("No picture for '{}'; a stand-in is drawn", path);
        Image ph(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                auto* p = ph.pixel(x, y);
                bool check = ((x / 8) + (y / 8)) % 2 == 0;
                p[0] = 255, p[1] = check ? 0 : 200, p[2] = 255, p[3] = 255;
            }
        img = std::move(ph);
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = path;
    sprite->image = std::make_shared<const Image>(std::move(*img));
    for (auto& [prefix, ppu] : ppu_)
        if (path.rfind(prefix, 0) == 0) sprite->pixelsPerUnit = ppu;
    sprites_[path] = sprite;
    return sprite;
}

AudioClip Resources::LoadAudio(const std::string& name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) return it->second;
    AudioClip clip{name, nullptr};
    if (soundSamples_ && soundGen_) {
        if (auto data = soundGen_(name))
            clip.data = std::make_shared<const AudioClipData>(std::move(*data));
        else
            Log().warn("No sound named '{}'", name);
    }
    sounds_[name] = clip;
    return clip;
}

void Resources::Clear() {
    sprites_.clear();
    sounds_.clear();
}

}  // namespace engine
