#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/prefs_store.hpp"
#include "engine/storage/sqlite_save_file.hpp"

namespace engine {

// The player's preference store: one table of the save file. Sets live in memory until Save(),
// which commits them (and whatever else the save file holds) in one transaction.
class SqlitePreferenceStore final : public PreferenceStore {
  public:
    static constexpr const char* kTable = "prefs";
    static constexpr const char* kFileName = "mergelings.db";

    // `file` must have been opened with kTable among its tables.
    explicit SqlitePreferenceStore(std::shared_ptr<SqliteSaveFile> file);

    int GetInt(const std::string& key, int defaultValue = 0) override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    // Also counts the other tables of the save file (the obscured store's): one commit holds them all.
    bool HasUnsavedChanges() const override;

    // Hears when saving stops working (`failing`, with the reason in words) and when it works
    // again, once each time, so that the player can be told; every failure is logged anyway.
    using SaveStateListener = std::function<void(bool failing, const std::string& reason)>;
    void SetSaveStateListener(SaveStateListener listener) { listener_ = std::move(listener); }
    // Whether the last Save() failed, and why.
    bool SaveFailing() const { return failing_; }
    const std::string& SaveFailure() const { return file_->LastFailure(); }

    const std::shared_ptr<SqliteSaveFile>& File() const { return file_; }

  private:
    std::shared_ptr<SqliteSaveFile> file_;
    SqliteSaveFile::Table& table_;
    SaveStateListener listener_;
    bool failing_ = false;
};

// The store's file, its draft while a new one is made, and the journal files SQLite keeps beside
// them, by name.
std::vector<std::string> SqliteStoreFileNames();

// Opens the save file in `folder` with the preference table and the extra tables given (the
// obscured store's, for one); nullptr when the file is unreadable (already logged).
std::unique_ptr<SqlitePreferenceStore> OpenSqlitePreferenceStore(
    const std::filesystem::path& folder, const std::vector<std::string>& extraTables = {});

}  // namespace engine
