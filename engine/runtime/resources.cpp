#include "engine/runtime/resources.hpp"

#include <cstddef>
#include <utility>

#include "engine/runtime/log.hpp"
#include "engine/storage/file_reader.hpp"

namespace engine {

namespace {

// Far more than a PNG of kMaxOverrideSide squared needs.
constexpr std::size_t kMaxOverrideBytes = std::size_t{64} << 20;

std::uint32_t BigEndian32(const std::string& b, std::size_t at) {
    // Without the step through uint8_t, a byte of 0x80 or more could sign-extend over the others.
    // The bytes 00 00 08 00 give 2048.
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

// The picture's size as its PNG header gives it, read before any pixel is decoded.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(const std::string& bytes) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The 8-byte signature is followed by a 4-byte chunk length, the chunk type at 12, then width
    // at 16 and height at 20, so 24 bytes suffice.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    return std::pair{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

}  // namespace

std::optional<Image> Resources::LoadOverride(const std::string& file) const {
    const FileRead read = ReadWholeFile(file, kMaxOverrideBytes);
    // Having no override is the ordinary case, so it passes silently; other failures warn.
    if (read.failure == FileRead::Failure::Missing) return std::nullopt;
    if (!read.ok()) {
        Log().warn("The picture '{}' {}; drawing it instead", file, read.reason);
        return std::nullopt;
    }
    const auto size = PngSize(read.bytes);
    if (!size) {
        Log().warn("The picture '{}' is not a PNG; drawing it instead", file);
        return std::nullopt;
    }
    // Tested before decoding because a small compressed file can unfold into a huge picture. A
    // side of 2048 passes, 2049 does not.
    if (size->first > kMaxOverrideSide || size->second > kMaxOverrideSide) {
        Log().warn("The picture '{}' is {} x {} pixels, more than {} a side; drawing it instead", file,
                   size->first, size->second, kMaxOverrideSide);
        return std::nullopt;
    }
    auto img = decoder_(std::vector<std::uint8_t>(read.bytes.begin(), read.bytes.end()));
    if (!img) Log().warn("Could not read the picture '{}'; drawing it instead", file);
    return img;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;

    auto sprite = std::make_shared<Sprite>();
    sprite->name = path;
    std::optional<Image> img;
    if (decoder_ && !overrideDir_.empty()) img = LoadOverride(overrideDir_ + "/" + path + ".png");
    if (!img && describer_) {
        if (const auto size = describer_(path); size && size->width > 0 && size->height > 0)
            sprite->size = *size;
    } else if (!img && imageGen_) {
        img = imageGen_(path);
    }
    if (sprite->size.width == 0 && (!img || img->empty())) {
        // An error, not a warning: the player sees the stand-in, and scenarios' "log_errors" must too.
        Log().error("No picture for '{}'; a stand-in is drawn", path);
        Image ph(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                auto* p = ph.pixel(x, y);
                // Squares of 8 pixels: (0,0) sums to 0, even, so green is 0; (8,0) sums to 1, so
                // green is 200.
                bool check = ((x / 8) + (y / 8)) % 2 == 0;
                p[0] = 255, p[1] = check ? 0 : 200, p[2] = 255, p[3] = 255;
            }
        img = std::move(ph);
    }
    if (img) {
        sprite->size = {img->width, img->height};
        sprite->image = std::make_shared<const Image>(std::move(*img));
    }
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
    // A clip without data is cached as well: enabling samples later does not fill it in before
    // Clear.
    sounds_[name] = clip;
    return clip;
}

void Resources::Clear() {
    sprites_.clear();
    sounds_.clear();
}

}  // namespace engine
