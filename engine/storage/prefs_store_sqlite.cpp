/*
 * Presents one table of the shared save file as the preference store. Reads and writes touch the
 * table's cells in memory, and Save commits the whole file, so changes in its other tables go to
 * disk with it. Opening builds the table list, opens the file and wraps it.
 */
#include "engine/storage/prefs_store_sqlite.hpp"

#include <cstdint>
#include <utility>

#include "engine/storage/stored_cell.hpp"

namespace engine {

// file_ is declared before table_ and so is initialised first, which GetTable relies on. Holding
// the shared file keeps the referenced table alive; a file without kTable makes GetTable throw.
SqlitePreferenceStore::SqlitePreferenceStore(std::shared_ptr<SqliteSaveFile> file)
    : file_(std::move(file)), table_(file_->GetTable(kTable)) {}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) {
    return CellAsInt(table_.Find(key), defaultValue);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    return CellAsFloat(table_.Find(key), defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    return CellAsString(table_.Find(key), defaultValue);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    table_.Put(key, std::int64_t{value});
}
void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    table_.Put(key, double{value});
}
void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    table_.Put(key, value);
}
bool SqlitePreferenceStore::HasKey(const std::string& key) {
    return table_.Contains(key);
}
void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    table_.Erase(key);
}
void SqlitePreferenceStore::DeleteAll() {
    // Empties this table only; the rows on disk go with the next successful commit.
    table_.Clear();
}
bool SqlitePreferenceStore::Save() {
    const bool saved = file_->Commit();
    // True only when the state flips. A first failure (saved false, failing_ false) notifies with
    // true, a second one is silent, and the next success (saved true, failing_ true) notifies with
    // false and an empty reason.
    if (saved == failing_) {
        failing_ = !saved;
        if (listener_) listener_(failing_, file_->LastFailure());
    }
    return saved;
}
bool SqlitePreferenceStore::HasUnsavedChanges() const {
    return file_->HasUnsavedChanges();
}

std::vector<std::string> SqliteStoreFileNames() {
    const std::string db = SqlitePreferenceStore::kFileName;
    const std::string made = db + SqliteSaveFile::kMakingSuffix;
    return {db, db + "-wal", db + "-shm", db + "-journal", made, made + "-wal", made + "-shm"};
}

std::unique_ptr<SqlitePreferenceStore> OpenSqlitePreferenceStore(
    const std::filesystem::path& folder, const std::vector<std::string>& extraTables) {
    // The constructor looks this table up, so it must be in the list whatever the caller adds.
    std::vector<std::string> tables{SqlitePreferenceStore::kTable};
    tables.insert(tables.end(), extraTables.begin(), extraTables.end());
    auto file = SqliteSaveFile::Open(folder / SqlitePreferenceStore::kFileName, tables);
    if (!file) return nullptr;
    return std::make_unique<SqlitePreferenceStore>(std::move(file));
}

}  // namespace engine
