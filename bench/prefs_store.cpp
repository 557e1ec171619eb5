// Cost of the stored state against bare SQLite on the same file settings (WAL, synchronous=FULL):
// an encrypted int read or write with its cipher cached against one SQLite read or write of that
// key, and saving the board (about 4 KB of JSON, encrypted, stored and flushed) against one bare
// commit. Each pair ends with the ratio; the target is at most 2x. The references talk to SQLite
// directly on purpose: they are what the store is measured against.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/prefs_store_sqlite.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/game_config.hpp"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "mergelings-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    return pattern;
}

// The encrypted preferences over a save file of their own, ciphers of the used keys warmed up.
struct EncryptedFixture {
    fs::path folder = FreshFolder();
    std::unique_ptr<engine::SqlitePreferenceStore> store = engine::OpenSqlitePreferenceStore(folder);

    EncryptedFixture() {
        const auto config = LoadGameConfigFile(DefaultGameConfigPath());
        if (!config || !store) throw std::runtime_error("bench setup failed");
        CPlayerPrefs::SetStore(store.get());
        CPlayerPrefs::SetCipherSettings(config->prefsCipher);
        CPlayerPrefs::useRijndael(true);
        CPlayerPrefs::SetInt("coins", 123456);
        CPlayerPrefs::Save();
    }
    ~EncryptedFixture() {
        CPlayerPrefs::SetStore(nullptr);
        store.reset();
        fs::remove_all(folder);
    }
};

// A bare SQLite connection with the same file settings and one key-value table.
struct BareSqlite {
    fs::path folder = FreshFolder();
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;

    BareSqlite() {
        sqlite3_open((folder / "bare.db").c_str(), &db);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        Exec("INSERT INTO prefs VALUES ('coins', 123456)");
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &read, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &write,
                           nullptr);
    }
    ~BareSqlite() {
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        sqlite3_close(db);
        fs::remove_all(folder);
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    int Read(const char* key) {
        sqlite3_bind_text(read, 1, key, -1, SQLITE_STATIC);
        const int value = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int(read, 0) : 0;
        sqlite3_reset(read);
        return value;
    }
    void Write(const char* key, int value) {
        sqlite3_bind_text(write, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(write, 2, value);
        sqlite3_step(write);
        sqlite3_reset(write);
    }
};

// A board of a full grid, as its saved JSON text.
std::string BoardJson() {
    nlohmann::json board{{"planes", nlohmann::json::array()}, {"boxes", nlohmann::json::array()}};
    for (int i = 0; board.dump().size() < 4000; ++i) {
        board["planes"].push_back({{"placeIndex", i},
                                   {"id", 100 + i % 37},
                                   {"tier", 1 + i % 12},
                                   {"isRunning", i % 3 == 0},
                                   {"runSlot", i % 3 == 0 ? i / 3 : -1}});
        if (i % 4 == 0) board["boxes"].push_back({{"placeIndex", 40 + i}, {"tier", 1 + i % 5}});
    }
    return board.dump();
}

void EncryptedGetInt(benchmark::State& state) {
    EncryptedFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(CPlayerPrefs::GetInt("coins", 0));
}

void SqliteRead(benchmark::State& state) {
    BareSqlite db;
    for (auto _ : state) benchmark::DoNotOptimize(db.Read("coins"));
}

void EncryptedSetInt(benchmark::State& state) {
    EncryptedFixture f;
    int i = 0;
    for (auto _ : state) CPlayerPrefs::SetInt("coins", ++i);
}

// A write inside an open transaction, as the store's sets between two saves are.
void SqliteWrite(benchmark::State& state) {
    BareSqlite db;
    db.Exec("BEGIN");
    int i = 0;
    for (auto _ : state) db.Write("coins", ++i);
    db.Exec("COMMIT");
}

void EncryptedSetIntAndSave(benchmark::State& state) {
    EncryptedFixture f;
    int i = 0;
    for (auto _ : state) {
        CPlayerPrefs::SetInt("coins", ++i);
        CPlayerPrefs::Save();
    }
}

void SqliteWriteAndCommit(benchmark::State& state) {
    BareSqlite db;
    int i = 0;
    for (auto _ : state) {
        db.Exec("BEGIN IMMEDIATE");
        db.Write("coins", ++i);
        db.Exec("COMMIT");
    }
}

void SaveBoard(benchmark::State& state) {
    EncryptedFixture f;
    const std::string board = BoardJson();
    state.counters["json_bytes"] = static_cast<double>(board.size());
    for (auto _ : state) {
        CPlayerPrefs::SetString("saved_list_planes", board);
        if (!CPlayerPrefs::Save()) state.SkipWithError("save failed");
    }
}

void SqliteBareCommit(benchmark::State& state) {
    SqliteWriteAndCommit(state);
}

BENCHMARK(EncryptedGetInt);
BENCHMARK(SqliteRead);
BENCHMARK(EncryptedSetInt);
BENCHMARK(SqliteWrite);
BENCHMARK(EncryptedSetIntAndSave)->MinTime(1.0);
BENCHMARK(SqliteWriteAndCommit)->MinTime(1.0);
BENCHMARK(SaveBoard)->MinTime(1.0);
BENCHMARK(SqliteBareCommit)->MinTime(1.0);

// Keeps each run's time per iteration so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0) nanos_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        const std::pair<const char*, const char*> pairs[] = {
            {"EncryptedGetInt", "SqliteRead"},
            {"EncryptedSetInt", "SqliteWrite"},
            {"EncryptedSetIntAndSave", "SqliteWriteAndCommit"},
            {"SaveBoard", "SqliteBareCommit"}};
        std::printf("\nratio to the bare SQLite reference (target <= 2.00):\n");
        for (auto [ours, reference] : pairs) {
            const auto a = Find(ours);
            const auto b = Find(reference);
            if (a > 0 && b > 0) std::printf("  %-24s / %-22s = %.2f\n", ours, reference, a / b);
        }
    }

  private:
    double Find(const std::string& prefix) const {
        for (const auto& [name, nanos] : nanos_) {
            if (name == prefix || name.rfind(prefix + "/", 0) == 0) return nanos;
        }
        return 0;
    }
    std::map<std::string, double> nanos_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
