#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

// A name in `folder` for a damaged save put aside, which no file has yet:
// mergelings-damaged-YYYYMMDD-HHMMSS[-N].db, stamped with the local time of `unixMillis`.
std::filesystem::path DamagedSaveName(const std::filesystem::path& folder, std::int64_t unixMillis);

// A new game instead of a save that cannot be read, at the player's choice: the save file `save` and
// its journal's files are moved aside whole, under DamagedSaveName, for the next start to begin anew.
// Done under the save folder's lock. False, with the reason, when another copy holds the folder or a
// file cannot be moved (those moved before it stay aside).
bool PutDamagedSaveAside(const std::filesystem::path& save, std::int64_t unixMillis,
                         std::filesystem::path* aside, std::string* error);

}  // namespace app
