#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/storage/obscured_store.hpp"
#include "engine/storage/sqlite_save_file.hpp"

namespace platform {

// The obscured store kept in its own table of the save file, beside (never among) the preference
// store's keys. Each value is stored with an HMAC-SHA256 over its key, type and text, so an edited,
// moved or half-written value is noticed: it reads as the caller's default, with one warning that
// names the key. Changes are committed with the save file (the preference store's Save()).
class SqliteObscuredStore final : public engine::ObscuredStore {
  public:
    static constexpr const char* kTable = "obscured";

    // `file` must have been opened with kTable among its tables; `macKey` must not be empty.
    SqliteObscuredStore(std::shared_ptr<engine::SqliteSaveFile> file, std::vector<std::uint8_t> macKey);

    int GetInt(const std::string& key, int defaultValue = 0) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;

  private:
    // A value whose MAC checked out: its type letter ('i' or 's') and its text.
    struct Verified {
        char type;
        std::string text;
    };

    const Verified* Read(const std::string& key);
    void Write(const std::string& key, char type, std::string text);
    std::string Mac(const std::string& key, char type, const std::string& text) const;

    std::shared_ptr<engine::SqliteSaveFile> file_;
    engine::SqliteSaveFile::Table& table_;
    std::vector<std::uint8_t> macKey_;
    // Values checked once per run; nullopt marks a damaged one.
    std::unordered_map<std::string, std::optional<Verified>> checked_;
    std::unordered_set<std::string> warned_;
};

}  // namespace platform
