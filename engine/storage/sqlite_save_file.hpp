#pragma once
#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/storage/stored_cell.hpp"

namespace engine {

// The player's save file: one SQLite database (WAL journal) holding several key-value tables, each
// mirrored in memory. Reads and writes touch only the mirror; Commit() writes every change made
// since the last successful commit, of every table, in one transaction. A failed commit leaves the
// file as it was and keeps the changes for the next try, so a full disk or a read-only folder costs
// nothing but the wait. A commit never waits for another program that holds the file (unless told
// to, for an app's last save): it fails at once and is tried again on a later frame. A save file or
// journal deleted or replaced while the game runs is noticed at the next commit, which writes the
// whole state into new files. The journal is folded into the file every few pages, so that it stays
// small. All SQLite calls of the game live in sqlite_save_file.cpp.
class SqliteSaveFile {
  public:
    // A new file is made under its name with this added, then renamed into place.
    static constexpr const char* kMakingSuffix = ".new";

    // One table's in-memory mirror with its unsaved changes.
    class Table {
      public:
        const StoredCell* Find(std::string_view key) const;
        bool Contains(std::string_view key) const { return Find(key) != nullptr; }
        bool Empty() const { return cells_.empty(); }
        std::vector<std::string> Keys() const;
        void Put(const std::string& key, StoredCell value);
        void Erase(const std::string& key);
        void Clear();
        const std::string& Name() const { return name_; }

      private:
        friend class SqliteSaveFile;
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        explicit Table(std::string name) : name_(std::move(name)) {}
        bool HasChanges() const { return cleared_ || !dirty_.empty(); }

        std::string name_;
        std::unordered_map<std::string, StoredCell, Hash, std::equal_to<>> cells_;
        std::unordered_set<std::string> dirty_;  // keys to write (present) or delete (absent)
        bool cleared_ = false;                   // drop every stored row before writing dirty_
    };

    // Opens or creates the database and loads the named tables (names: letters, digits, '_').
    // A file that exists but cannot be written is read as it is and the store works from memory
    // until a commit succeeds; a file that does not exist and cannot be created starts empty the
    // same way. Returns nullptr (error logged) when an existing file cannot be read at all, is
    // empty, is not a database or has pages that do not hold together (SQLite's quick check):
    // starting empty then would overwrite the player's progress.
    static std::shared_ptr<SqliteSaveFile> Open(const std::filesystem::path& file,
                                                const std::vector<std::string>& tables);
    // Commits what is left, as an orderly shutdown should; a failure is logged.
    ~SqliteSaveFile();
    SqliteSaveFile(const SqliteSaveFile&) = delete;
    SqliteSaveFile& operator=(const SqliteSaveFile&) = delete;

    // One of the tables named at Open(); throws std::out_of_range for any other name.
    Table& GetTable(std::string_view name);

    // Writes all unsaved changes in one transaction; true when they are now on disk (or there were
    // none). On failure logs an error, rolls back and keeps the changes for the next call.
    bool Commit();
    // Why the last Commit() failed, in words for the player ("the disk is full"); empty after one
    // that succeeded.
    const std::string& LastFailure() const { return lastFailure_; }
    bool HasUnsavedChanges() const;
    // A store that keeps its own form of its table (the obscured store's sealed record) writes it
    // in `before`, at the start of every Commit(); `committed` is called once that commit is on
    // disk. Empty functions end it.
    void SetCommitHooks(std::function<void()> before, std::function<void()> committed);
    // Whether a commit waits for the disk itself (the default), so that it also outlives a power
    // loss or a crash of the system. Off, a commit still outlives the end of the process however it
    // ends (the journal holds it) but may be lost with the system: for runs that play far faster
    // than anyone plays (headless scenarios and simulations), which would otherwise wait for the
    // disk at every commit.
    void SetSurvivesSystemCrash(bool survives);
    // Writes a copy of the database as it stands on disk to `copy` (a new file), for a damaged
    // save kept aside; false with the reason in words when that failed.
    bool CopyTo(const std::filesystem::path& copy, std::string* error);
    // True while the file could not be opened for writing; each Commit() tries again.
    bool IsReadOnly() const;

    // Whether the files at the save's paths are still the ones this store writes: false once the
    // save file or a journal file was deleted (its folder with it, say) or another file stands in
    // its place. The next Commit() then lets go of them and writes the whole state anew.
    bool FilesInPlace() const;
    // Called by such a commit before it makes the new files: readies their folder (made again, and
    // locked again); false, with the reason in words, when it cannot be had.
    void SetFolderKeeper(std::function<bool(std::string* why)> keeper);
    // Called once such a commit is on disk, so that the player can be told.
    void SetRenewedListener(std::function<void()> renewed);

    // Whether a commit that finds the file held by another program waits up to kBusyWaitMillis for
    // it (an app's last save; the closing commit always does) or fails at once (the default: the
    // game plays on and tries again on a later frame).
    void SetWaitsWhenBusy(bool waits);
    static constexpr int kBusyWaitMillis = 2000;
    // Whether the last Commit() failed because another program held the file.
    bool LastFailureWasBusy() const { return lastFailureBusy_; }
    // What the commits cost the frames that made them: the longest one, and how many were put off
    // because the file was busy.
    std::chrono::nanoseconds LongestCommit() const { return longestCommit_; }
    long BusyCommits() const { return busyCommits_; }
    const std::filesystem::path& Path() const { return path_; }

    struct Connection;  // the SQLite handle and its prepared statements

  private:
    explicit SqliteSaveFile(std::filesystem::path path);
    void ApplyDurability(Connection& conn) const;
    void ApplyBusyWait(Connection& conn) const;
    bool CommitNow();
    // The files' identities (device and inode) while they are ours: the file, "-wal", "-shm".
    struct FileId {
        dev_t dev = 0;
        ino_t ino = 0;
        bool known = false;
    };
    void RecordFiles();
    void LetGoOfVanishedFiles();

    std::filesystem::path path_;
    std::unique_ptr<Connection> db_;
    std::vector<std::unique_ptr<Table>> tables_;
    std::string lastFailure_;
    bool lastFailureBusy_ = false;
    std::function<void()> beforeCommit_, committed_, renewed_;
    std::function<bool(std::string*)> keeper_;
    bool survivesSystemCrash_ = true;
    bool waitsWhenBusy_ = false;
    std::array<FileId, 3> files_;
    bool renewing_ = false;  // the files vanished: the next commit writes everything anew
    std::chrono::nanoseconds longestCommit_{0};
    long busyCommits_ = 0;
};

}  // namespace engine
