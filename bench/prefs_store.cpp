// Cost of the stored state against bare SQLite on the same file settings (WAL, synchronous=FULL).
// The end of a frame in which the board changed (the real home scene of a full board writes the
// board's text and the coins waiting for their paced save, and commits them in one transaction)
// against one bare commit; the target is at most 2x.
// Per call: an encrypted int read or write, cipher cached, against one SQLite read or write of the
// same key. Per save, bound by the disk's flush: a set and Save() against one bare commit, and the
// board (about 4 KB of JSON, encrypted, stored and flushed) against one bare commit, and, to show
// where its time goes, against bare commits of the plain JSON and of a text as long as the stored
// board. The target is at most 2x. The save pairs run in turns within one benchmark, so that the
// machine's changing load weighs on both sides alike; their ratios are the counters. The
// references talk to SQLite directly on purpose: they are what the store is measured against.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/storage/prefs_store_sqlite.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/game_config.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"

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
    void Write(const char* key, const std::string& text) {
        sqlite3_bind_text(write, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(write, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    // One write in a transaction of its own.
    template <typename Value>
    void Commit(const char* key, const Value& value) {
        Exec("BEGIN IMMEDIATE");
        Write(key, value);
        Exec("COMMIT");
    }
};

// A board of a full grid, as its saved JSON text.
// `firstId` tells two boards of one size apart: a store writes nothing for a value it holds already.
std::string BoardJson(int firstId = 100) {
    nlohmann::json board{{"planes", nlohmann::json::array()}, {"boxes", nlohmann::json::array()}};
    for (int i = 0; board.dump().size() < 4000; ++i) {
        board["planes"].push_back({{"placeIndex", i},
                                   {"id", firstId + i % 37},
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

// Runs `ours` and each reference in turns, timing each, and reports the time of ours per call and
// ours / reference as counters.
void InTurns(benchmark::State& state, const std::function<void()>& ours,
             const std::vector<std::pair<const char*, std::function<void()>>>& references) {
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::duration> spent(references.size() + 1);
    auto timed = [](const std::function<void()>& f, Clock::duration& total) {
        const auto start = Clock::now();
        f();
        total += Clock::now() - start;
    };
    for (auto _ : state) {
        timed(ours, spent[0]);
        for (std::size_t i = 0; i < references.size(); ++i) timed(references[i].second, spent[i + 1]);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(spent[0]).count() / n;
    for (std::size_t i = 0; i < references.size(); ++i) {
        state.counters[std::string("x_") + references[i].first] =
            std::chrono::duration<double>(spent[0]) / std::chrono::duration<double>(spent[i + 1]);
    }
}

void SetIntAndSave(benchmark::State& state) {
    EncryptedFixture f;
    BareSqlite bare;
    int i = 0;
    InTurns(state,
            [&] {
                CPlayerPrefs::SetInt("coins", ++i);
                CPlayerPrefs::Save();
            },
            {{"bare_commit", [&] { bare.Commit("coins", i); }}});
}

void SaveBoard(benchmark::State& state) {
    EncryptedFixture f;
    const std::string boards[] = {BoardJson(100), BoardJson(200)};
    const std::string& board = boards[0];
    // The board as it is stored: UTF-16, padded to whole AES blocks, in Base64.
    const std::size_t cipherBytes = (board.size() * 2 / 16 + 1) * 16;
    std::string storedSize = board;
    storedSize.resize(4 * ((cipherBytes + 2) / 3), 'x');
    BareSqlite small, plain, sized;
    int i = 0;
    InTurns(state,
            [&] {
                CPlayerPrefs::SetString("saved_list_planes", boards[i % 2]);
                if (!CPlayerPrefs::Save()) state.SkipWithError("save failed");
            },
            {{"bare_commit", [&] { small.Commit("coins", ++i); }},
             {"plain_json_commit", [&] { plain.Commit("board", board); }},
             {"stored_size_commit", [&] { sized.Commit("board", storedSize); }}});
    state.counters["json_bytes"] = static_cast<double>(board.size());
}

// A headless run of the game on its own save folder, its home scene started.
std::unique_ptr<app::GameSession> StartGame(const fs::path& folder, engine::SteppedDeviceClock& clock) {
    app::SessionOptions options;
    options.saveDir = folder.string();
    options.seed = 7;
    auto session = std::make_unique<app::GameSession>(options, nullptr, nullptr, &clock);
    session->Start();
    session->Frame(1.0 / 60);
    return session;
}

void SaveBoardAtFrameEnd(benchmark::State& state) {
    engine::SetLogLevel("warn");  // each start's offline check logs a line amid the table
    const fs::path folder = FreshFolder();
    engine::SteppedDeviceClock clock;
    {
        auto first = StartGame(folder, clock);  // it stores a full board's place count for the second
        Quorlan::Utils::SetNumOfPlaces(GameConfigs::intance->constantConfigData.maxparkslot);
    }
    auto session = StartGame(folder, clock);
    game::HomeController& home = *game::HomeController::instance;
    const auto& places = home.parkingManager->places;
    const int tiers = GameConfigs::intance->MaxTier();
    for (size_t i = 0; i + 1 < places.size(); ++i) {
        const int tier = 1 + static_cast<int>(i) % tiers;
        home.SpawnAPlane(GameConfigs::intance->tierToMonsterData.at(tier).front().id, places[i], false);
    }
    session->Frame(1.0 / 60);
    BareSqlite bare;
    int i = 0;
    InTurns(state,
            [&] {
                // A monster moves to the free place, and a lap's coins wait for their paced save.
                game::ParkingPlace* a = places[places.size() - 2];
                game::ParkingPlace* b = places.back();
                game::ParkingPlace* from = a->GetPlane() ? a : b;
                game::ParkingPlace* to = from == a ? b : a;
                from->GetPlane()->OnDropPlaneOnAnEmptySlot(to);
                CurrencyController::AddCoin({20, 0}, false);
                session->engine().afterFrame().Emit();
            },
            {{"bare_commit", [&] { bare.Commit("coins", ++i); }}});
    state.counters["places"] = static_cast<double>(places.size());
    session.reset();
    fs::remove_all(folder);
}

BENCHMARK(EncryptedGetInt);
BENCHMARK(SqliteRead);
BENCHMARK(EncryptedSetInt);
BENCHMARK(SqliteWrite);
BENCHMARK(SetIntAndSave)->MinTime(2.0);
BENCHMARK(SaveBoard)->MinTime(3.0);
BENCHMARK(SaveBoardAtFrameEnd)->MinTime(3.0);

// Keeps each run's time per call so that the per-call ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) nanos_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        const std::pair<const char*, const char*> pairs[] = {{"EncryptedGetInt", "SqliteRead"},
                                                             {"EncryptedSetInt", "SqliteWrite"}};
        std::printf("\nper call, ratio to bare SQLite (target <= 2.00):\n");
        for (auto [ours, reference] : pairs) {
            const auto a = nanos_.find(ours);
            const auto b = nanos_.find(reference);
            if (a != nanos_.end() && b != nanos_.end()) {
                std::printf("  %-16s / %-11s = %.2f\n", ours, reference, a->second / b->second);
            }
        }
        std::printf("per save: see the x_ counters above (target <= 2.00 against bare_commit)\n");
    }

  private:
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
