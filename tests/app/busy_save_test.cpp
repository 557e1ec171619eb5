// Another program holding the save file (a backup tool writing to it, say) never freezes the game:
// a save that finds the file busy is put off to a later frame instead of waiting for it, the player
// is told only once it lasts, and what was played meanwhile is saved once the file is free. The
// real game, headless, held at points of its script while the test holds the file's write lock.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "tests/support/held_game.hpp"
#include "tests/support/raw_sqlite.hpp"
#include "tests/support/run_game.hpp"

namespace {

using nlohmann::json;
using testing_support::HeldGame;
using testing_support::RawWriteLock;
using testing_support::RunGame;
using testing_support::TempFolder;
using testing_support::WriteFile;

constexpr const char* kData = MERGELINGS_SOURCE_DIR "/tests/scenarios/data";

std::vector<std::string> ToastTexts(const std::string& dump) {
    std::vector<std::string> texts;
    const json parsed = json::parse(dump);
    for (const json& t : parsed["toasts"]) texts.push_back(t["text"].get<std::string>());
    return texts;
}

TEST(BusySaveTest, IsPutOffToALaterFrameToldWhenItLastsAndSavedOnceTheFileIsFree) {
    const std::string dir = TempFolder("busy-save");
    const std::string save = dir + "/save";
    // Points 1 and 2 hold the game while the test takes the lock; it holds it through ten seconds
    // of play (two of them, then eight more), and lets go at point 5.
    std::string script =
        "click buy\nclick buy\ndrag-place 0 1\nwait 0.5\nclick new-monster-close\n"
        "drag-place 1 battle\nwait 3\n";
    auto point = [&](int k) { script += "dump " + HeldGame::Point(dir, k) + "\n"; };
    point(1);
    point(2);
    script += "click buy\nwait 2\n";
    point(3);
    script += "wait 8\n";
    point(4);
    point(5);
    script += "wait 2\n";
    point(6);
    script += "quit\n";
    const std::string play = WriteFile(dir, "play.scn", script);
    HeldGame game(MERGELINGS_BINARY, dir,
                  {"--headless", "--seed", "7", "--save-dir", save, "--fresh", "--script", play},
                  {"MERGELINGS_DATA=" + std::string(kData), "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_FALSE(game.Reach().empty()) << game.Output();
    std::string shortWhile, longWhile, freed;
    {
        RawWriteLock other(save + "/mergelings.db");
        ASSERT_FALSE(game.Reach().empty()) << game.Output();
        shortWhile = game.Reach();
        longWhile = game.Reach();
        ASSERT_FALSE(longWhile.empty()) << game.Output();
    }
    freed = game.Reach();
    ASSERT_FALSE(freed.empty()) << game.Output();
    const std::string last = game.Reach();
    ASSERT_EQ(game.Wait(), 0) << game.Output();

    EXPECT_TRUE(ToastTexts(shortWhile).empty()) << "a moment's wait is no news: " << shortWhile;
    EXPECT_EQ(ToastTexts(longWhile), std::vector<std::string>{std::string(app::kSaveFailedToast) +
                                                              "another program holds the save file"});
    EXPECT_EQ(ToastTexts(last), std::vector<std::string>{app::kSavedAgainToast});
    // The game's own report: its saves were put off, and none of them waited for the other program
    // (which would have taken the 2 s SQLite may wait, at each of them).
    const std::string out = game.Output();
    std::smatch report;
    ASSERT_TRUE(std::regex_search(
        out, report, std::regex(R"(the longest save took ([0-9.]+) ms; ([0-9]+) saves were put off)")))
        << out;
    EXPECT_GT(std::stol(report[2]), 5);
    EXPECT_LT(std::stod(report[1]), 1000.0);

    // What was played while the file was held is kept.
    const auto again = RunGame("/bin/sh", "-c \"env -u DISPLAY MERGELINGS_DATA='" + std::string(kData) +
                                              "' ASAN_OPTIONS=detect_leaks=0 '" + MERGELINGS_BINARY +
                                              "' --headless --seed 7 --save-dir '" + save + "' --script '" +
                                              WriteFile(dir, "again.scn", "frames 1\ndump\n") + "'\"");
    ASSERT_EQ(again.status, 0) << again.err;
    std::istringstream lines(again.out);
    std::string back;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') back = line;
    ASSERT_FALSE(back.empty()) << again.out;
    EXPECT_EQ(json::parse(back)["board_text"], json::parse(last)["board_text"]);
}

}  // namespace
