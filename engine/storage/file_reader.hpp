#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// What reading one whole file gave: its bytes, or why not, in words for a message that names the
// file. Every file the game reads (tables, configuration, scripts, the save folder's files,
// picture overrides) comes through ReadWholeFile, so that a folder, a device or an unreadable file
// in its place is a clear refusal and never an exception.
struct FileRead {
    enum class Failure { None, Missing, NotAFile, TooLarge, Unreadable };

    std::string bytes;
    Failure failure = Failure::None;
    std::string reason;  // "does not exist", "is a folder, not a file", "cannot be read: ..."

    bool ok() const { return failure == Failure::None; }
};

// Larger than anything the game ships or saves by far; a bigger file is a mistake, not data.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// Reads a regular file of at most `maxBytes`. Never blocks on a pipe or a device and never throws.
FileRead ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxFileBytes);

}  // namespace engine
