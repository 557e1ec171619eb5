#pragma once
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace testing_support {

// Direct access to a save file behind the game's back, the way a player with a database tool
// would edit it. Throws std::runtime_error when SQLite refuses.
void RawSqlExec(const std::filesystem::path& file, const std::string& sql);
// The first column of the first row as text; nullopt when there is no row or it is NULL.
std::optional<std::string> RawSqlText(const std::filesystem::path& file, const std::string& sql);

// Another program writing to a save file: holds its write lock (an open write transaction) from
// construction until Release() or destruction. Throws std::runtime_error when it cannot take it.
class RawWriteLock {
  public:
    explicit RawWriteLock(const std::filesystem::path& file);
    ~RawWriteLock() { Release(); }
    RawWriteLock(const RawWriteLock&) = delete;
    RawWriteLock& operator=(const RawWriteLock&) = delete;
    void Release();

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace testing_support
