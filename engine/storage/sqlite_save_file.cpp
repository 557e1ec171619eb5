#include "engine/storage/sqlite_save_file.hpp"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>

#include "engine/runtime/log.hpp"

namespace engine {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The outcome of one SQLite step that may fail: the primary result code and its message.
struct Failure {
    int code = SQLITE_OK;
    std::string message;
    int osError = 0;  // what the system said to the last file operation that failed
    explicit operator bool() const { return code != SQLITE_OK; }
};

Failure FailureOf(sqlite3* db, int code) {
    return {code == SQLITE_OK ? SQLITE_ERROR : code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code),
            db ? sqlite3_system_errno(db) : 0};
}

// Why a save failed, in words a player can act on.
std::string InWords(const Failure& f) {
    const int primary = f.code & 0xff;
    if (f.osError == ENOSPC || primary == SQLITE_FULL) return "the disk is full";
    if (f.osError == EFBIG) return "the save file may not grow any larger";
    if (f.osError == EROFS) return "the disk is read-only";
    if (f.osError == EISDIR) return "a folder stands where a save file belongs";
    if (f.osError == EACCES || f.osError == EPERM || primary == SQLITE_READONLY || primary == SQLITE_PERM)
        return "the save folder may not be written to";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program holds the save file";
    if (primary == SQLITE_CANTOPEN) return "the save file cannot be opened";
    if (f.osError == EIO || primary == SQLITE_IOERR) return "the disk reported an error";
    return f.message;
}

bool IsValidTableName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// Failures that mean "this folder or file will not let us write", as opposed to a damaged file.
bool IsAccessFailure(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM;
}

// A file: URI for a read-only view of a file that nobody can change while we run.
std::string ImmutableUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
            c == '.' || c == '-' || c == '_' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri += {'%', kHex[c >> 4], kHex[c & 0x0f]};
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

namespace {

// The journal is folded into the file once it holds 16 pages (a commit writes one to three), and
// cut back to 64 KB after that: it stays a few times the size of the save, even on a small disk.
constexpr const char* kJournalBound = "PRAGMA wal_autocheckpoint=16; PRAGMA journal_size_limit=65536";

// What the files of a save are called, after the save file's own name.
constexpr std::array<const char*, 3> kFileSuffixes{"", "-wal", "-shm"};

bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

struct SqliteSaveFile::Connection {
    struct TableStatements {
        Statement replace;
        Statement remove;
        Statement clear;
    };

    sqlite3* db = nullptr;
    bool writable = false;
    std::unordered_map<std::string, TableStatements> statements;  // prepared once the table exists

    ~Connection() {
        statements.clear();
        sqlite3_close_v2(db);
    }

    Failure Exec(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        Failure failure;
        if (rc != SQLITE_OK) failure = {rc, message ? message : sqlite3_errstr(rc), sqlite3_system_errno(db)};
        sqlite3_free(message);
        return failure;
    }

    Failure Prepare(const std::string& sql, Statement& out) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        out.reset(stmt);
        return rc == SQLITE_OK ? Failure{} : FailureOf(db, rc);
    }

    // Runs a statement that returns no rows, then readies it for the next use.
    Failure Step(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        Failure failure = rc == SQLITE_DONE ? Failure{} : FailureOf(db, rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return failure;
    }

    static std::unique_ptr<Connection> Open(const std::string& target, int flags, Failure& failure) {
        auto conn = std::make_unique<Connection>();
        const int rc = sqlite3_open_v2(target.c_str(), &conn->db, flags, nullptr);
        if (rc != SQLITE_OK) {
            failure = FailureOf(conn->db, rc);
            return nullptr;
        }
        sqlite3_extended_result_codes(conn->db, 1);
        // A start may wait for another program; the commits of play are told otherwise.
        sqlite3_busy_timeout(conn->db, kBusyWaitMillis);
        return conn;
    }

    // A connection that may write: WAL journal, and a commit reaches the disk before it returns.
    static std::unique_ptr<Connection> OpenWritable(const std::filesystem::path& file, Failure& failure) {
        auto conn = Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure);
        if (!conn) return nullptr;
        if ((failure = conn->Exec("PRAGMA journal_mode=WAL"))) return nullptr;
        if (!conn->InWalMode()) {
            Log().warn("save file {} keeps a rollback journal: WAL is not available", file.string());
        } else if ((failure = conn->Exec(kJournalBound))) {
            return nullptr;
        }
        if ((failure = conn->Exec("PRAGMA synchronous=FULL"))) return nullptr;
        // SQLite quietly opens a file it may not write read-only; treat that as "not writable yet".
        conn->writable = sqlite3_db_readonly(conn->db, "main") == 0;
        return conn;
    }

    bool InWalMode() {
        Statement stmt;
        if (Prepare("PRAGMA journal_mode", stmt) || sqlite3_step(stmt.get()) != SQLITE_ROW) return false;
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        return mode != nullptr && std::string_view(mode) == "wal";
    }

    Failure TableExists(const std::string& name, bool& exists) {
        Statement stmt;
        if (Failure f = Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1", stmt)) return f;
        sqlite3_bind_text(stmt.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return FailureOf(db, rc);
        exists = rc == SQLITE_ROW;
        return {};
    }

    Failure Load(Table& table) {
        bool exists = false;
        if (Failure f = TableExists(table.name_, exists)) return f;
        if (!exists) return {};
        Statement stmt;
        if (Failure f = Prepare("SELECT key, value FROM \"" + table.name_ + "\"", stmt)) return f;
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = stmt.get();
            if (sqlite3_column_type(s, 0) == SQLITE_NULL) continue;
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            switch (sqlite3_column_type(s, 1)) {
                case SQLITE_INTEGER:
                    table.cells_[key] = std::int64_t{sqlite3_column_int64(s, 1)};
                    break;
                case SQLITE_FLOAT:
                    table.cells_[key] = sqlite3_column_double(s, 1);
                    break;
                case SQLITE_NULL:
                    break;
                default: {  // text, or bytes someone put there: kept as text for the reader to judge
                    const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 1));
                    table.cells_[key] =
                        std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
                }
            }
        }
        return rc == SQLITE_DONE ? Failure{} : FailureOf(db, rc);
    }

    // Whether the file's pages hold together: damage in a page no table read touched (the free
    // list, an index) would otherwise be found only by a later save, which then fails for good.
    Failure CheckWhole() {
        Statement stmt;
        if (Failure f = Prepare("PRAGMA quick_check", stmt)) return f;
        const int rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_ROW) return FailureOf(db, rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        if (verdict != nullptr && std::string_view(verdict) == "ok") return {};
        return {SQLITE_CORRUPT, "the file is damaged (" + std::string(verdict ? verdict : "no verdict") + ")",
                0};
    }

    Failure Ready(const std::string& name, TableStatements*& out) {
        auto it = statements.find(name);
        if (it == statements.end()) {
            const std::string quoted = "\"" + name + "\"";
            if (Failure f = Exec(("CREATE TABLE IF NOT EXISTS " + quoted +
                                  " (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
                                     .c_str())) {
                return f;
            }
            TableStatements s;
            if (Failure f =
                    Prepare("INSERT OR REPLACE INTO " + quoted + " (key, value) VALUES (?1, ?2)", s.replace))
                return f;
            if (Failure f = Prepare("DELETE FROM " + quoted + " WHERE key = ?1", s.remove)) return f;
            if (Failure f = Prepare("DELETE FROM " + quoted, s.clear)) return f;
            it = statements.emplace(name, std::move(s)).first;
        }
        out = &it->second;
        return {};
    }

    Failure Write(const Table& table) {
        TableStatements* s = nullptr;
        if (Failure f = Ready(table.name_, s)) return f;
        if (table.cleared_) {
            if (Failure f = Step(s->clear.get())) return f;
        }
        for (const std::string& key : table.dirty_) {
            auto it = table.cells_.find(key);
            sqlite3_stmt* stmt = it == table.cells_.end() ? s->remove.get() : s->replace.get();
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (it != table.cells_.end()) {
                const StoredCell& cell = it->second;
                if (const auto* i = std::get_if<std::int64_t>(&cell)) {
                    sqlite3_bind_int64(stmt, 2, *i);
                } else if (const auto* d = std::get_if<double>(&cell)) {
                    sqlite3_bind_double(stmt, 2, *d);
                } else {
                    const auto& text = std::get<std::string>(cell);
                    sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                }
            }
            if (Failure f = Step(stmt)) return f;
        }
        return {};
    }
};

const StoredCell* SqliteSaveFile::Table::Find(std::string_view key) const {
    auto it = cells_.find(key);
    return it == cells_.end() ? nullptr : &it->second;
}

void SqliteSaveFile::Table::Put(const std::string& key, StoredCell value) {
    // The same value again is on disk already or waiting for the next commit: nothing to write.
    auto it = cells_.find(key);
    if (it != cells_.end() && it->second == value) return;
    cells_.insert_or_assign(key, std::move(value));
    dirty_.insert(key);
}

void SqliteSaveFile::Table::Erase(const std::string& key) {
    if (cells_.erase(key) > 0) dirty_.insert(key);
}

std::vector<std::string> SqliteSaveFile::Table::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(cells_.size());
    for (const auto& [key, cell] : cells_) keys.push_back(key);
    return keys;
}

void SqliteSaveFile::Table::Clear() {
    cells_.clear();
    dirty_.clear();
    cleared_ = true;
}

SqliteSaveFile::SqliteSaveFile(std::filesystem::path path) : path_(std::move(path)) {}

namespace {

// A new save file gets its header under a passing name and is renamed into place, so that a kill
// at any moment leaves either no file or a database, never an empty file under the real name.
void CreateWithHeader(const std::filesystem::path& file) {
    const std::filesystem::path made = file.string() + SqliteSaveFile::kMakingSuffix;
    std::error_code ec;
    for (const char* left : {"", "-wal", "-shm"})
        std::filesystem::remove(made.string() + left, ec);  // a kill's
    // A journal whose save file was deleted belongs to no save: SQLite would read its pages into the
    // new file, half of another game.
    for (const char* journal : {"-wal", "-shm"}) {
        if (std::filesystem::remove(file.string() + journal, ec))
            Log().warn("removed {}{}: its save file is gone", file.string(), journal);
    }
    {
        Failure failure;
        auto conn = SqliteSaveFile::Connection::Open(made.string(),
                                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure);
        // Changing the journal writes the header.
        if (!conn || conn->Exec("PRAGMA journal_mode=WAL")) {
            std::filesystem::remove(made, ec);
            return;
        }
    }
    std::filesystem::rename(made, file, ec);
    if (ec) std::filesystem::remove(made, ec);
}

}  // namespace

std::shared_ptr<SqliteSaveFile> SqliteSaveFile::Open(const std::filesystem::path& file,
                                                     const std::vector<std::string>& tables) {
    std::shared_ptr<SqliteSaveFile> save(new SqliteSaveFile(file));
    for (const std::string& name : tables) {
        if (!IsValidTableName(name)) throw std::invalid_argument("bad save table name: " + name);
        save->tables_.push_back(std::unique_ptr<Table>(new Table(name)));
    }
    auto loadAll = [&](Connection& conn) -> Failure {
        if (Failure f = conn.CheckWhole()) return f;
        for (auto& table : save->tables_) {
            if (Failure f = conn.Load(*table)) return f;
        }
        return {};
    };

    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    // SQLite takes an empty file for an empty database and would start a new game over it; the
    // game never leaves one (see CreateWithHeader), so it is damage.
    if (existed && std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 &&
        !ec) {
        Log().error("cannot read save file {}: the file is empty", file.string());
        return nullptr;
    }
    // Where that fails (a read-only folder), opening below says why.
    if (!existed) CreateWithHeader(file);
    Failure failure;
    if (auto conn = Connection::OpenWritable(file, failure)) {
        failure = loadAll(*conn);
        if (!failure) {
            if (!conn->writable)
                Log().error("save file {} is read-only; progress stays in memory until it can be written",
                            file.string());
            save->ApplyBusyWait(*conn);
            save->db_ = std::move(conn);
            save->RecordFiles();
            return save;
        }
    }
    if (!IsAccessFailure(failure.code)) {
        Log().error("cannot read save file {}: {}", file.string(), failure.message);
        return nullptr;
    }
    if (!existed) {
        Log().error("cannot create save file {}: {}; progress stays in memory until it can be written",
                    file.string(), failure.message);
        return save;
    }
    // Without the journal's files SQLite can read the file only when told that nobody changes it.
    // (Saves a crash left in the journal are read by the first attempt, which SQLite quietly turns
    // read-only, as long as the journal's files are there.)
    Failure readOnly;
    for (auto& table : save->tables_) table->cells_.clear();  // drop a partial load
    auto conn = Connection::Open(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, readOnly);
    if (conn && !(readOnly = loadAll(*conn))) {
        Log().error("save file {} cannot be written ({}); progress stays in memory until it can be",
                    file.string(), failure.message);
        save->db_ = std::move(conn);
        return save;
    }
    Log().error("cannot read save file {}: {}", file.string(), failure.message);
    return nullptr;
}

SqliteSaveFile::~SqliteSaveFile() {
    SetWaitsWhenBusy(true);  // the last chance to save: worth a wait
    if (HasUnsavedChanges() && !Commit()) {
        Log().error("save file {} closed with unsaved changes", path_.string());
    }
}

SqliteSaveFile::Table& SqliteSaveFile::GetTable(std::string_view name) {
    for (auto& table : tables_) {
        if (table->name_ == name) return *table;
    }
    throw std::out_of_range("save file has no table " + std::string(name));
}

bool SqliteSaveFile::HasUnsavedChanges() const {
    for (const auto& table : tables_) {
        if (table->HasChanges()) return true;
    }
    return false;
}

bool SqliteSaveFile::IsReadOnly() const {
    return !db_ || !db_->writable;
}

void SqliteSaveFile::SetSurvivesSystemCrash(bool survives) {
    survivesSystemCrash_ = survives;
    if (db_ && db_->writable) ApplyDurability(*db_);
}

void SqliteSaveFile::ApplyDurability(Connection& conn) const {
    // In WAL mode NORMAL writes the journal without waiting for the disk; the file stays whole.
    if (Failure f = conn.Exec(survivesSystemCrash_ ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL"))
        Log().warn("save file {}: cannot set how commits reach the disk: {}", path_.string(), f.message);
}

void SqliteSaveFile::SetWaitsWhenBusy(bool waits) {
    waitsWhenBusy_ = waits;
    if (db_) ApplyBusyWait(*db_);
}

void SqliteSaveFile::ApplyBusyWait(Connection& conn) const {
    sqlite3_busy_timeout(conn.db, waitsWhenBusy_ ? kBusyWaitMillis : 0);
}

void SqliteSaveFile::SetFolderKeeper(std::function<bool(std::string* why)> keeper) {
    keeper_ = std::move(keeper);
}

void SqliteSaveFile::SetRenewedListener(std::function<void()> renewed) {
    renewed_ = std::move(renewed);
}

void SqliteSaveFile::RecordFiles() {
    if (!db_ || !db_->writable) return;
    for (size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].known) continue;
        struct stat st {};
        if (::stat((path_.string() + kFileSuffixes[i]).c_str(), &st) == 0)
            files_[i] = {st.st_dev, st.st_ino, true};
    }
}

bool SqliteSaveFile::FilesInPlace() const {
    // The files SQLite has open keep their inodes, so no other file can have taken their numbers.
    for (size_t i = 0; i < files_.size(); ++i) {
        if (!files_[i].known) continue;
        struct stat st {};
        if (::stat((path_.string() + kFileSuffixes[i]).c_str(), &st) != 0 || st.st_dev != files_[i].dev ||
            st.st_ino != files_[i].ino)
            return false;
    }
    return true;
}

void SqliteSaveFile::LetGoOfVanishedFiles() {
    Log().warn(
        "the save file {} or its journal was deleted or replaced while the game ran; the whole "
        "game is saved anew",
        path_.string());
    // Closed so, SQLite folds the journal into the file it has open and deletes nothing by name: the
    // names may stand for other files by now.
    int persist = 1;
    sqlite3_file_control(db_->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    db_.reset();
    // A journal of ours still in place belongs to no save any more: left there, it would be read
    // into the new file.
    for (size_t i = 1; i < files_.size(); ++i) {
        const std::string name = path_.string() + kFileSuffixes[i];
        struct stat st {};
        if (files_[i].known && ::stat(name.c_str(), &st) == 0 && st.st_dev == files_[i].dev &&
            st.st_ino == files_[i].ino)
            ::unlink(name.c_str());
    }
    files_ = {};
    for (auto& table : tables_) {
        table->cleared_ = true;
        for (const auto& [key, cell] : table->cells_) table->dirty_.insert(key);
    }
    renewing_ = true;
}

void SqliteSaveFile::SetCommitHooks(std::function<void()> before, std::function<void()> committed) {
    beforeCommit_ = std::move(before);
    committed_ = std::move(committed);
}

bool SqliteSaveFile::CopyTo(const std::filesystem::path& copy, std::string* error) {
    auto fail = [&](const std::string& why) {
        Log().error("cannot copy save file {} to {}: {}", path_.string(), copy.string(), why);
        if (error) *error = why;
        return false;
    };
    if (!db_) return fail("the save file is not open");
    Statement stmt;
    if (Failure f = db_->Prepare("VACUUM INTO ?1", stmt)) return fail(InWords(f));
    const std::string target = copy.string();
    sqlite3_bind_text(stmt.get(), 1, target.c_str(), -1, SQLITE_TRANSIENT);
    if (Failure f = db_->Step(stmt.get())) {
        std::error_code ec;
        std::filesystem::remove(copy, ec);  // half a copy is no copy
        return fail(InWords(f));
    }
    return true;
}

bool SqliteSaveFile::Commit() {
    const auto started = std::chrono::steady_clock::now();
    const bool saved = CommitNow();
    longestCommit_ = std::max(longestCommit_, std::chrono::steady_clock::now() - started);
    return saved;
}

bool SqliteSaveFile::CommitNow() {
    lastFailureBusy_ = false;
    if (beforeCommit_) beforeCommit_();
    if (db_ && db_->writable && !FilesInPlace()) LetGoOfVanishedFiles();
    if (!HasUnsavedChanges()) {
        lastFailure_.clear();
        return true;
    }
    if (IsReadOnly()) {
        Failure failure;
        std::string why;
        if (renewing_ && keeper_ && !keeper_(&why)) {
            Log().error("cannot save {} anew: {}", path_.string(), why);
            lastFailure_ = why;
            return false;
        }
        // A game that started without a file (a read-only folder) makes it as a first start does.
        std::error_code ec;
        if (!std::filesystem::exists(path_, ec)) CreateWithHeader(path_);
        auto conn = Connection::OpenWritable(path_, failure);
        if (!conn || !conn->writable) {
            Log().error("cannot write save file {}: {}", path_.string(),
                        failure ? failure.message : "the file is read-only");
            lastFailure_ = failure ? InWords(failure) : "the save folder may not be written to";
            return false;
        }
        ApplyBusyWait(*conn);
        db_ = std::move(conn);
        files_ = {};
        if (!survivesSystemCrash_) ApplyDurability(*db_);
    }
    Failure failure = db_->Exec("BEGIN IMMEDIATE");
    for (auto it = tables_.begin(); !failure && it != tables_.end(); ++it) {
        if ((*it)->HasChanges()) failure = db_->Write(**it);
    }
    if (!failure) failure = db_->Exec("COMMIT");
    if (failure) {
        if (sqlite3_get_autocommit(db_->db) == 0) db_->Exec("ROLLBACK");
        // The rollback may have taken back the tables this transaction created: their statements
        // are prepared anew (and the tables made again) by the next try.
        db_->statements.clear();
        lastFailure_ = InWords(failure);
        lastFailureBusy_ = IsBusy(failure.code);
        if (lastFailureBusy_ && !waitsWhenBusy_) {
            // Tried again on a later frame; the player hears of it if it lasts.
            ++busyCommits_;
            Log().debug("saving to {} put off: {}", path_.string(), failure.message);
            return false;
        }
        Log().error("saving to {} failed: {}", path_.string(), failure.message);
        return false;
    }
    for (auto& table : tables_) {
        table->dirty_.clear();
        table->cleared_ = false;
    }
    lastFailure_.clear();
    RecordFiles();
    if (committed_) committed_();
    if (std::exchange(renewing_, false) && renewed_) renewed_();
    return true;
}

}  // namespace engine
