#include "engine/storage/sqlite_save_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "engine/storage/prefs_store_sqlite.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/raw_sqlite.hpp"
#include "tests/support/temp_dir.hpp"

using engine::OpenSqlitePreferenceStore;
using engine::SqliteSaveFile;
using testing_support::LogCapture;
using testing_support::RawSqlExec;
using testing_support::RawSqlText;
using testing_support::TempDir;

namespace {

// The tables Open() asks for; GetTable throws std::out_of_range for a name that was not asked for.
const std::vector<std::string> kTables{"prefs", "other"};

class SaveFile : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return dir / "mergelings.db"; }
    std::shared_ptr<SqliteSaveFile> Open() const { return SqliteSaveFile::Open(File(), kTables); }
    // Reads one cell over a connection of its own and therefore sees committed values only; a
    // missing row gives nullopt. Key and table go into the SQL text as they are, so they must be
    // plain names without quotes.
    std::optional<std::string> Stored(const std::string& key, const std::string& table = "prefs") const {
        return RawSqlText(File(), "SELECT value FROM " + table + " WHERE key = '" + key + "'");
    }

    TempDir dir;
    LogCapture log;
};

TEST_F(SaveFile, SetsReachTheFileOnlyAtSaveAndInWalMode) {
    auto store = OpenSqlitePreferenceStore(dir.Path());
    ASSERT_TRUE(store);
    // The first save puts 10 into the file, so that the later 20 can be recognised as not yet
    // written.
    store->SetInt("coins", 10);
    ASSERT_TRUE(store->Save());
    store->SetInt("coins", 20);
    store->SetString("board", "{}");
    EXPECT_EQ(Stored("coins"), "10");  // seen by another connection: not yet saved
    EXPECT_FALSE(Stored("board"));
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Stored("coins"), "20");
    EXPECT_EQ(Stored("board"), "{}");
    // WAL mode is recorded in the database file itself, so this other connection reports it too.
    EXPECT_EQ(RawSqlText(File(), "PRAGMA journal_mode"), "wal");
}

TEST_F(SaveFile, ReopenedStoreHoldsSavedValuesAndAnOrderlyCloseSavesTheRest) {
    {
        auto store = OpenSqlitePreferenceStore(dir.Path());
        store->SetInt("level", 3);
        store->SetFloat("ruby", 2.5f);
        ASSERT_TRUE(store->Save());
        // No Save() follows: the store is destroyed at the end of the scope, and that close has to
        // commit the value.
        store->SetString("late", "written at close");
    }
    auto again = OpenSqlitePreferenceStore(dir.Path());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetInt("level"), 3);
    EXPECT_EQ(again->GetFloat("ruby"), 2.5f);
    EXPECT_EQ(again->GetString("late"), "written at close");
}

TEST_F(SaveFile, TablesAreKeptApart) {
    auto file = Open();
    ASSERT_TRUE(file);
    // prefs and file share one save file. The Save() called on prefs also commits what was put
    // into the table "other".
    engine::SqlitePreferenceStore prefs(file);
    // The same key goes into both tables, and both values hold a single quote, which would break
    // SQL put together from plain text.
    file->GetTable("other").Put("coins", std::string("other's"));
    prefs.SetString("coins", "prefs'");
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(Stored("coins"));
    EXPECT_EQ(Stored("coins", "other"), "other's");
    EXPECT_THROW(file->GetTable("missing"), std::out_of_range);
}

TEST_F(SaveFile, DeleteAllAndDeletesBeforeSaveAreCommittedTogether) {
    auto store = OpenSqlitePreferenceStore(dir.Path());
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Save());
    // The order of the changes counts within one save. a and b fall to DeleteAll, c is set after
    // it and stays, and d is set and deleted again before it reaches the file, so one row is left.
    store->DeleteAll();
    store->SetInt("c", 3);
    store->SetInt("d", 4);
    store->DeleteKey("d");
    ASSERT_TRUE(store->Save());
    // group_concat joins all keys into one text, so a single query also shows that no further row
    // is there.
    EXPECT_EQ(RawSqlText(File(), "SELECT group_concat(key) FROM prefs"), "c");
}

// A game killed before its first save must still start next time: the new file is a database from
// the moment it has its name (an empty file would read as damage), and a half-made one left over
// is cleared.
TEST_F(SaveFile, ANewFileIsWholeBeforeTheFirstSaveAndALeftOverHalfMadeOneGoes) {
    // += adds the suffix straight to the file name, where /= would begin a new path component.
    const auto made = std::filesystem::path(File()) += SqliteSaveFile::kMakingSuffix;
    std::ofstream(made) << "half made";
    auto file = Open();
    ASSERT_TRUE(file);
    EXPECT_FALSE(std::filesystem::exists(made));
    // Nothing has been set or saved at this point, so the bytes in the file come from opening
    // alone.
    EXPECT_GT(std::filesystem::file_size(File()), 0u);
    file.reset();
    EXPECT_TRUE(Open());
}

// Cells a player (or a broken tool) may have put there read as defaults, and the file still opens.
TEST_F(SaveFile, StrangeCellsReadAsDefaults) {
    {
        auto seed = OpenSqlitePreferenceStore(dir.Path());
        // The orderly close commits this value and with it the prefs table, which the raw INSERT
        // below needs.
        seed->SetInt("seed", 1);
    }
    RawSqlExec(File(),
               "INSERT INTO prefs VALUES ('blob', x'00ff10'), ('null', NULL), ('big', 9000000000),"
               " ('word', 'text'), ('neg', -1)");
    auto store = OpenSqlitePreferenceStore(dir.Path());
    ASSERT_TRUE(store);
    // 9000000000 is above INT_MAX, 2147483647. Cut down to 32 bits it would read as 410065408, a
    // believable but wrong number.
    EXPECT_EQ(store->GetInt("big", 5), 5);   // beyond 32 bits
    EXPECT_EQ(store->GetInt("word", 6), 6);  // text where a number is asked
    // A NULL cell counts as no value, so the key itself is reported as absent.
    EXPECT_FALSE(store->HasKey("null"));
    // A blob is not replaced by the default: asked for as text it gives its three raw bytes, the
    // zero byte included.
    EXPECT_EQ(store->GetString("blob").size(), 3u);
    EXPECT_EQ(store->GetInt("neg"), -1);
}

// The parameter is the exact content of the file before it is opened.
class DamagedSaveFile : public SaveFile, public ::testing::WithParamInterface<std::string> {};

// An empty file too: SQLite would take it for a new database and start the player afresh over it.
TEST_P(DamagedSaveFile, IsNeitherOpenedNorTouched) {
    const std::string garbage = GetParam();
    std::ofstream(File(), std::ios::binary) << garbage;
    // Opening must give null here. A store that started empty would write a new game over the
    // player's file at its next save.
    EXPECT_FALSE(OpenSqlitePreferenceStore(dir.Path()));
    EXPECT_GE(log.Count(spdlog::level::err), 1);
    std::ifstream in(File(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    // A journal beside the file would show that SQLite had begun to work on it, even with the
    // file's own bytes unchanged.
    EXPECT_FALSE(std::filesystem::exists(dir / "mergelings.db-wal"));
}

// 5000 bytes leave room for SQLite's 100-byte header but do not carry its signature. The name is
// worked out from the content, because an empty string cannot name a test.
INSTANTIATE_TEST_SUITE_P(Contents, DamagedSaveFile, ::testing::Values(std::string(5000, 'x'), std::string()),
                         [](const auto& info) { return info.param.empty() ? "Empty" : "NotADatabase"; });

// A page that no table the game reads lies on (here a table of another program) is damaged: the
// file is not read, so that the damage is not found later by a save that then fails for good.
TEST_F(SaveFile, AFileWithADamagedPageIsNeitherOpenedNorTouched) {
    { ASSERT_TRUE(OpenSqlitePreferenceStore(dir.Path())); }
    RawSqlExec(File(), "CREATE TABLE unread (n); INSERT INTO unread VALUES (1)");
    const int page =
        std::stoi(RawSqlText(File(), "SELECT rootpage FROM sqlite_master WHERE name = 'unread'").value());
    const int pageSize = std::stoi(RawSqlText(File(), "PRAGMA page_size").value());
    std::string bytes;
    {
        std::ifstream in(File(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes[static_cast<std::size_t>((page - 1) * pageSize)] = '\x7f';  // no kind of page
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(Open());
    EXPECT_GE(log.Count(spdlog::level::err), 1);
    std::ifstream in(File(), std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == bytes) << "the file was changed";
}

// The save file or a journal file deleted behind the store's back: noticed, and the next commit
// writes every value anew, not only the changed ones.
class VanishingSaveFile : public SaveFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(VanishingSaveFile, IsNoticedAndTheNextCommitWritesEverythingAnew) {
    auto store = OpenSqlitePreferenceStore(dir.Path());
    ASSERT_TRUE(store);
    int renewed = 0;
    store->File()->SetRenewedListener([&] { ++renewed; });
    store->SetInt("level", 3);
    store->SetString("board", "b");
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(store->File()->FilesInPlace());
    ASSERT_TRUE(std::filesystem::remove(File().string() + GetParam()));
    EXPECT_FALSE(store->File()->FilesInPlace());
    store->SetInt("coins", 5);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(renewed, 1);
    EXPECT_TRUE(store->File()->FilesInPlace());
    EXPECT_EQ(Stored("level"), "3");
    EXPECT_EQ(Stored("board"), "b");
    EXPECT_EQ(Stored("coins"), "5");
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(renewed, 1) << "once";
}

INSTANTIATE_TEST_SUITE_P(Files, VanishingSaveFile, ::testing::Values("", "-wal", "-shm"),
                         [](const auto& info) { return std::string(*info.param ? info.param + 1 : "db"); });

// Another program holding the write lock: the commit fails at once, says why, and the changes wait
// for the next one.
TEST_F(SaveFile, ACommitThatFindsTheFileBusyFailsAtOnceAndTheNextOneSaves) {
    auto store = OpenSqlitePreferenceStore(dir.Path());
    ASSERT_TRUE(store);
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Save());
    {
        testing_support::RawWriteLock other(File());
        store->SetInt("coins", 2);
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(store->File()->LastFailureWasBusy());
        EXPECT_EQ(store->SaveFailure(), "another program holds the save file");
        EXPECT_EQ(store->File()->BusyCommits(), 1);
    }
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->File()->LastFailureWasBusy());
    EXPECT_EQ(Stored("coins"), "2");
}

// A full disk, as the process sees it: writes beyond a size fail. Run in a child because the limit
// applies to the whole process.
TEST_F(SaveFile, AFailedSaveKeepsValuesInMemoryDamagesNothingAndIsRetried) {
    const int code = testing_support::RunInChild([&] {
        // Opened inside the child because an SQLite connection must not be carried across a fork.
        auto store = OpenSqlitePreferenceStore(dir.Path());
        if (!store) return 2;
        store->SetInt("coins", 1);
        store->SetString("board", "old");
        if (!store->Save()) return 3;
        // By default this signal ends a process that writes past the limit. Once it is ignored the
        // write returns an error, which SQLite can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit saved = limit;
        // The soft limit alone is lowered; the hard limit stays, so the process may raise the soft
        // one again for the retry.
        limit.rlim_cur = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return testing_support::kChildUnsupported;
        store->SetInt("coins", 2);
        // 300 KiB cannot fit under a limit of 64 KiB, so the commit fails. The small change to
        // coins has to fail with it, as both belong to one save.
        store->SetString("board", std::string(300 * 1024, 'b'));
        if (store->Save()) return 4;  // must fail: the file may not grow
        if (store->GetInt("coins") != 2) return 5;
        if (Stored("coins") != "1" || Stored("board") != "old") return 6;  // nothing half-written
        if (setrlimit(RLIMIT_FSIZE, &saved) != 0) return 7;
        if (!store->Save()) return 8;  // the next save tries again and succeeds
        return 0;
    });
    if (code == testing_support::kChildUnsupported) GTEST_SKIP() << "cannot limit file sizes here";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Stored("coins"), "2");
    EXPECT_EQ(Stored("board")->size(), 300u * 1024);
}

// The first save of a new file fails before its tables exist: the rollback takes the tables back,
// and the next save makes them again instead of failing for ever on tables that are gone.
TEST_F(SaveFile, AFirstSaveThatFailsIsFollowedByOneThatWorks) {
    const int code = testing_support::RunInChild([&] {
        auto store = OpenSqlitePreferenceStore(dir.Path(), {"other"});
        if (!store) return 2;
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit saved = limit;
        // One byte leaves no room for a useful write to the database or its journal. The limit
        // comes after the open, because opening has to write the new file.
        limit.rlim_cur = 1;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return testing_support::kChildUnsupported;
        store->SetInt("coins", 7);
        store->File()->GetTable("other").Put("k", std::string("v"));
        if (store->Save()) return 3;  // must fail: no file may grow
        // The failure is remembered with a text for the caller until a save works; the check after
        // the retry expects both to be cleared.
        if (!store->SaveFailing() || store->SaveFailure().empty()) return 4;
        if (setrlimit(RLIMIT_FSIZE, &saved) != 0) return 5;
        if (!store->Save()) return 6;
        if (store->SaveFailing() || !store->SaveFailure().empty()) return 7;
        return 0;
    });
    if (code == testing_support::kChildUnsupported) GTEST_SKIP() << "cannot limit file sizes here";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Stored("coins"), "7");
    EXPECT_EQ(Stored("k", "other"), "v");
}

// Adds nothing to SaveFile but a suite name of its own, under which these tests can be picked out.
class ReadOnlyFolder : public SaveFile {};

TEST_F(ReadOnlyFolder, StoredValuesAreReadChangesWaitInMemoryUntilTheFolderIsWritable) {
    {
        auto store = OpenSqlitePreferenceStore(dir.Path());
        store->SetInt("coins", 1);
        ASSERT_TRUE(store->Save());
    }
    const int code = testing_support::RunInChild([&] {
        // Where the folder cannot be made read-only the child reports that, and the parent skips
        // the test instead of failing it.
        if (!testing_support::MakeFolderReadOnly(dir.Path())) return testing_support::kChildUnsupported;
        // What the child logs stays in its own memory, so it has to be captured and counted here.
        LogCapture childLog;
        auto store = OpenSqlitePreferenceStore(dir.Path());
        if (!store) return 2;
        if (store->GetInt("coins") != 1) return 3;
        store->SetInt("coins", 5);
        if (store->Save()) return 4;
        if (childLog.Count(spdlog::level::err) < 2) return 5;  // at open and at the failed save
        if (store->GetInt("coins") != 5) return 6;
        if (!testing_support::MakeFolderWritable(dir.Path())) return testing_support::kChildUnsupported;
        // The same store is used all along: it must notice that the folder is writable again
        // without being reopened.
        if (!store->Save()) return 7;
        return 0;
    });
    if (code == testing_support::kChildUnsupported) GTEST_SKIP() << "cannot make a folder read-only here";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Stored("coins"), "5");
}

TEST_F(ReadOnlyFolder, SavesACrashLeftInTheJournalAreStillRead) {
    const int crashed = testing_support::RunInChild([&] {
        auto store = OpenSqlitePreferenceStore(dir.Path());
        store->SetInt("coins", 1);
        if (!store->Save()) return 2;
        store->SetInt("coins", 2);
        if (!store->Save()) return 3;
        raise(SIGKILL);  // no orderly close: the journal keeps the saves
        return 4;
    });
    // A child ended by a signal is reported as 128 plus the signal's number, 137 for SIGKILL. A
    // result of 4 would mean that it lived past raise().
    ASSERT_EQ(crashed, 128 + SIGKILL);
    // Without this journal the rest would prove nothing, since closing the last connection in an
    // orderly way normally removes it.
    ASSERT_TRUE(std::filesystem::exists(dir / "mergelings.db-wal"));
    const int code = testing_support::RunInChild([&] {
        if (!testing_support::MakeFolderReadOnly(dir.Path())) return testing_support::kChildUnsupported;
        auto store = OpenSqlitePreferenceStore(dir.Path());
        if (!store) return 2;
        // Two saves were committed, so reading 1 would mean that the later one had been missed.
        return store->GetInt("coins") == 2 ? 0 : 3;
    });
    if (code == testing_support::kChildUnsupported) GTEST_SKIP() << "cannot make a folder read-only here";
    EXPECT_EQ(code, 0);
}

TEST_F(ReadOnlyFolder, AFreshPlayerStartsInMemoryAndSavesOnceTheFolderIsWritable) {
    const int code = testing_support::RunInChild([&] {
        if (!testing_support::MakeFolderReadOnly(dir.Path())) return testing_support::kChildUnsupported;
        auto store = OpenSqlitePreferenceStore(dir.Path());
        // No file exists and none can be made, yet a store is returned. This differs from a
        // damaged file, where the result is null.
        if (!store) return 2;
        store->SetInt("coins", 9);
        if (store->Save()) return 3;
        if (!testing_support::MakeFolderWritable(dir.Path())) return testing_support::kChildUnsupported;
        // This save has to create the database file that could not be made at opening.
        if (!store->Save()) return 4;
        return 0;
    });
    if (code == testing_support::kChildUnsupported) GTEST_SKIP() << "cannot make a folder read-only here";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Stored("coins"), "9");
}

}  // namespace
