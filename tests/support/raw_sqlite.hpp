#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

// Direct access to a save file behind the game's back, the way a player with a database tool
// would edit it. Throws std::runtime_error when SQLite refuses.
void RawSqlExec(const std::filesystem::path& file, const std::string& sql);
// The first column of the first row as text; nullopt when there is no row or it is NULL.
std::optional<std::string> RawSqlText(const std::filesystem::path& file, const std::string& sql);

}  // namespace testing_support
