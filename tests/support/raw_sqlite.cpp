/*
 * Reaches into a SQLite file directly, on a connection of its own, to run statements, read one
 * value or hold the write lock. The first two open and close the file within a single call, while
 * RawWriteLock keeps its connection, and with it the lock, until Release(). Failures to open, to
 * compile or execute the SQL, or to get the lock are thrown as std::runtime_error.
 */
#include "tests/support/raw_sqlite.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace testing_support {

namespace {

template <typename F>
auto WithDatabase(const std::filesystem::path& file, F&& f) {
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error, not a new empty database. A failed open
    // can still leave a handle, which carries the message and has to be closed.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db, 2000);
    // Closes the connection also when `f` throws.
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};
    return f(db);
}

}  // namespace

void RawSqlExec(const std::filesystem::path& file, const std::string& sql) {
    WithDatabase(file, [&](sqlite3* db) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // SQLite allocated the message, so it is copied before being freed.
            std::string text = message ? message : "error";
            sqlite3_free(message);
            throw std::runtime_error(sql + ": " + text);
        }
    });
}

// No row and an SQL NULL both give nullopt, while an empty text gives an empty string. A number
// comes back as its text, 42 as "42".
std::optional<std::string> RawSqlText(const std::filesystem::path& file, const std::string& sql) {
    return WithDatabase(file, [&](sqlite3* db) -> std::optional<std::string> {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
        }
        std::optional<std::string> result;
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
            result = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        // The result is already a copy, as finalizing invalidates the column's memory; an
        // unfinalized statement would keep sqlite3_close from closing the connection.
        sqlite3_finalize(stmt);
        return result;
    });
}

RawWriteLock::RawWriteLock(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db_, 2000);
        // IMMEDIATE takes the write lock now, not at the first write.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    }
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // A constructor that throws gets no destructor call, so the handle is released here, after its
    // message was read.
    Release();
    throw std::runtime_error("cannot take the write lock of " + file.string() + ": " + message);
}

void RawWriteLock::Release() {
    if (!db_) return;
    sqlite3_close_v2(db_);  // the open transaction is rolled back
    db_ = nullptr;
}

}  // namespace testing_support
