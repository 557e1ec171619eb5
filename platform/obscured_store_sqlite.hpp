#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/obscured_store.hpp"
#include "engine/storage/sqlite_save_file.hpp"

namespace platform {

// The obscured store kept in its own table of the save file, beside (never among) the preference
// store's keys. All its values are sealed together as one record under one HMAC-SHA256, and the
// same MAC covers every row of the preference table as the commit writes it (the board, level,
// places, flags), so a save is read whole or not at all: deleting or editing one value (a coin
// group, half of a price, a row of the board) cannot bring back a default. The record is written
// when the save file commits, in the same transaction as the board, with the moment committed
// before it kept beside it whole: its record and its preference table. When the record or the
// preferences fail the MAC, both go back to that moment (at most a commit older): coins and board
// of one and the same moment. When neither checks out the store is Damaged and reads nothing; the
// game then puts the file aside and starts anew (app::GameSession).
class SqliteObscuredStore final : public engine::ObscuredStore {
  public:
    static constexpr const char* kTable = "obscured";
    // The rows of kTable: the sealed record, the one committed before it and the preference table
    // that one was sealed with.
    static constexpr const char* kRecordKey = "record";
    static constexpr const char* kPreviousKey = "previous";
    static constexpr const char* kPreviousPrefsKey = "previous_prefs";
    // A row of the preference table saying that a record was sealed, so that a save whose two
    // records were both deleted is noticed rather than read as a new game's coins.
    static constexpr const char* kSealedMarkKey = "obscured.sealed";

    // How the stored values were found when the store was opened.
    enum class Found {
        Nothing,   // a new save: no record, no mark
        Record,    // the record checked out
        Previous,  // the record or the preferences were damaged or gone; the moment before was read
        Migrated,  // values of an older save, each under its own MAC; sealed at the next commit
        Damaged,   // neither record checks out: nothing was read
    };

    // `file` must have been opened with kTable and `prefsTable` among its tables; `macKey` must
    // not be empty. The store takes part in every commit of `file` while it lives.
    SqliteObscuredStore(std::shared_ptr<engine::SqliteSaveFile> file, std::vector<std::uint8_t> macKey,
                        const std::string& prefsTable);
    // Leaves its last values in the table for the file's closing commit.
    ~SqliteObscuredStore() override;
    SqliteObscuredStore(const SqliteObscuredStore&) = delete;
    SqliteObscuredStore& operator=(const SqliteObscuredStore&) = delete;

    Found found() const { return found_; }
    // Forgets every value and both records (a new game after a damaged save); written at the next
    // commit, and found() reads Nothing from then on. Until then a Damaged store seals nothing.
    void StartAfresh();

    int GetInt(const std::string& key, int defaultValue = 0) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;

  private:
    // A value: its type letter ('i' or 's') and its text.
    struct Value {
        Value(char t, std::string s) : type(t), text(std::move(s)) {}
        char type;
        std::string text;
        // Its member of the sealed record's JSON ("key":value) as last written, and how much of
        // that is the key: a commit writes anew only what changed since the last.
        mutable std::string member;
        mutable std::size_t keyLength = 0;  // 0 until the key is written
    };
    using Values = std::map<std::string, Value, std::less<>>;

    void Load();
    // The record under `row` when it checks out against `prefs` (the preference table's text, see
    // PrefsText), with whether it is of the older form that covered no preferences.
    bool ReadRecord(const char* row, const std::string& prefs, Values& into, bool* older = nullptr) const;
    bool RestorePrefs(const std::string& text);
    bool ReadOlderValues();  // false (logged) when one value fails its MAC
    std::string PrefsText() const;
    std::string Seal(const std::string& prefs) const;
    static void WriteMember(const std::string& key, const Value& value);
    void BeforeCommit();
    void Set(const std::string& key, char type, std::string text);

    std::shared_ptr<engine::SqliteSaveFile> file_;
    engine::SqliteSaveFile::Table& table_;
    engine::SqliteSaveFile::Table& prefsTable_;
    std::vector<std::uint8_t> macKey_;
    Values values_;
    Found found_ = Found::Nothing;
    bool changed_ = false;        // values_ differ from what `sealed_` holds
    std::string sealed_;          // the record as the last successful commit wrote it (or as read)
    std::string sealedPrefs_;     // the preference table's text that record was sealed with
    std::string writing_;         // the record the commit under way writes
    std::string writingPrefs_;    // and its preference table's text
    bool dropOlderRows_ = false;  // rows of the older one-MAC-per-value form, removed once sealed
};

}  // namespace platform
