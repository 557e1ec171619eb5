// Save files that vanish while the game runs: the save file, its journal files or the whole folder
// deleted (or the file replaced) behind the game's back. The game notices, writes the whole game
// anew and tells the player, so that a kill soon after loses no more than the last second; the lock
// file deleted lets no second copy in. The real game, headless, held at points of its script while
// the test takes the files away.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "tests/support/held_game.hpp"
#include "tests/support/run_game.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::HeldGame;
using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempFolder;
using testing_support::WriteFile;

constexpr const char* kData = MERGELINGS_SOURCE_DIR "/tests/scenarios/data";

struct Vanishing {
    const char* name;
    void (*take)(const fs::path& save);  // what happens to the save folder while the game is held
    bool told;                           // the player hears of it (a lock file is nothing to them)
    // The folder stays, and with it its lock: no second copy comes in even before the game notices.
    bool folderStays;
};

void PrintTo(const Vanishing& v, std::ostream* os) {
    *os << v.name;
}

json LastDump(const std::string& text) {
    json last;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') last = json::parse(line);
    return last;
}

long Coins(const json& dump) {
    std::string digits;
    for (char c : dump["coins"].get<std::string>())
        if (c != ',') digits += c;
    return std::stol(digits);
}

std::vector<std::string> ToastTexts(const json& dump) {
    std::vector<std::string> texts;
    for (const json& t : dump["toasts"]) texts.push_back(t["text"].get<std::string>());
    return texts;
}

class VanishedFilesTest : public ::testing::TestWithParam<Vanishing> {};

TEST_P(VanishedFilesTest, AreNoticedWrittenAnewAndToldAndAKillLaterLosesAtMostTheLastSecond) {
    const Vanishing& v = GetParam();
    const std::string dir = TempFolder(std::string("vanished-") + v.name);
    const fs::path save = dir + "/save";
    // A monster in battle earns all along; the files go at point 2, while the game waits there; a
    // monster is bought after that, and the game is killed at point 5, a second and a half later.
    std::string script =
        "click buy\nclick buy\ndrag-place 0 1\nwait 0.5\nclick new-monster-close\n"
        "drag-place 1 battle\nwait 3\n";
    for (int k = 1; k <= 2; ++k) script += "dump " + HeldGame::Point(dir, k) + "\n";
    script += "wait 1\nclick buy\nwait 0.5\ndump " + HeldGame::Point(dir, 3) + "\nwait 1.1\n";
    for (int k = 4; k <= 5; ++k) script += "dump " + HeldGame::Point(dir, k) + "\n";
    const std::string play = WriteFile(dir, "play.scn", script);
    const std::vector<std::string> env = {"MERGELINGS_DATA=" + std::string(kData),
                                          "ASAN_OPTIONS=detect_leaks=0"};
    const std::string game = "env -u DISPLAY MERGELINGS_DATA='" + std::string(kData) +
                             "' ASAN_OPTIONS=detect_leaks=0 '" + MERGELINGS_BINARY +
                             "' --headless --seed 7 --save-dir '" + save.string() + "'";
    json before, late;
    {
        HeldGame held(MERGELINGS_BINARY, dir,
                      {"--headless", "--seed", "7", "--save-dir", save.string(), "--fresh", "--script", play},
                      env);
        ASSERT_FALSE(held.Reach().empty()) << held.Output();
        v.take(save);
        // No second copy comes in while the first plays, whatever became of the lock file.
        const std::string look = WriteFile(dir, "look.scn", "frames 1\ndump\n");
        auto secondCopy = [&] { return RunGame("/bin/sh", "-c \"" + game + " --script '" + look + "'\""); };
        if (v.folderStays) {
            const auto second = secondCopy();
            EXPECT_EQ(second.status, app::kExitAlreadyRunning) << second.out << second.err;
        }
        ASSERT_FALSE(held.Reach().empty()) << held.Output();
        const std::string noticed = held.Reach();
        ASSERT_FALSE(noticed.empty()) << held.Output();
        const auto second = secondCopy();
        EXPECT_EQ(second.status, app::kExitAlreadyRunning) << second.out << second.err;
        const std::vector<std::string> toasts = ToastTexts(json::parse(noticed));
        if (v.told) {
            EXPECT_EQ(toasts, std::vector<std::string>{app::kSavedAnewToast});
        } else {
            EXPECT_TRUE(toasts.empty()) << json::parse(noticed)["toasts"];
        }
        before = json::parse(held.Reach());
        late = json::parse(held.Reach());
        ASSERT_EQ(kill(held.pid(), SIGKILL), 0);
        ASSERT_EQ(held.Wait(), 128 + SIGKILL) << held.Output();
    }
    const std::string again = WriteFile(dir, "again.scn", "frames 1\ndump\n");
    const auto run = RunGame("/bin/sh", "-c \"" + game + " --script '" + again + "'\"");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const json back = LastDump(run.out);
    ASSERT_FALSE(back.is_null()) << run.out << run.err;
    // The whole game, not just what changed after the files went: the board bought before them,
    // the level and progress, and the coins of the last second.
    EXPECT_EQ(back["board_text"], late["board_text"]);
    EXPECT_EQ(back["level"]["level"], late["level"]["level"]);
    EXPECT_EQ(back["progress"]["num_of_places"], late["progress"]["num_of_places"]);
    EXPECT_GE(Coins(back), Coins(before)) << "more than the last second was lost";
    EXPECT_LE(Coins(back), Coins(late));
    EXPECT_TRUE(back["dialogs"].empty()) << "no damaged save: " << back["dialogs"];
}

void Remove(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VanishedFilesTest,
    ::testing::Values(
        Vanishing{"SaveFile", [](const fs::path& s) { Remove(s / "mergelings.db"); }, true, true},
        Vanishing{"Journal", [](const fs::path& s) { Remove(s / "mergelings.db-wal"); }, true, true},
        Vanishing{"JournalIndex", [](const fs::path& s) { Remove(s / "mergelings.db-shm"); }, true, true},
        Vanishing{"Folder", [](const fs::path& s) { fs::remove_all(s); }, true, false},
        // The folder made again empty at once, as a script that "starts over" would.
        Vanishing{"FolderMadeAgain",
                  [](const fs::path& s) {
                      fs::remove_all(s);
                      fs::create_directories(s);
                  },
                  true, false},
        // Another file in the save file's place: a copy of it, without what its journal holds.
        Vanishing{"SaveFileReplaced",
                  [](const fs::path& s) {
                      fs::copy_file(s / "mergelings.db", s / "copy.db");
                      fs::rename(s / "copy.db", s / "mergelings.db");
                  },
                  true, true},
        Vanishing{"LockFile", [](const fs::path& s) { Remove(s / "mergelings.lock"); }, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
