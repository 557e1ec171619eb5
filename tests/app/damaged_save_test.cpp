// A save whose protected record and the one before it both fail their check: the game puts the
// whole file aside in the save folder, starts a new game and says so in a dialog. Never a silent
// reset, never half a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/raw_sqlite.hpp"
#include "tests/support/run_game.hpp"

namespace {

using nlohmann::json;
using testing_support::RawSqlExec;
using testing_support::RawSqlText;
using testing_support::RunScript;
using testing_support::TempFolder;

json LastDump(const std::string& out) {
    return json::parse(
        out.substr(out.rfind("\n{") == std::string::npos ? out.find('{') : out.rfind("\n{") + 1));
}

std::vector<std::filesystem::path> Aside(const std::string& save) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(save))
        if (e.path().filename().string().rfind("mergelings-damaged-", 0) == 0) files.push_back(e.path());
    return files;
}

TEST(DamagedSaveTest, BothRecordsDamagedPutTheSaveAsideAndANewGameBeginsWithADialog) {
    const std::string dir = TempFolder("damaged-save-both");
    const std::string save = dir + "/save", db = save + "/mergelings.db";
    auto r = RunScript(MERGELINGS_BINARY, dir, "click buy\nwait 2\nclick buy\nwait 2\ndump\n", "--fresh");
    ASSERT_EQ(r.status, 0) << r.err;
    const json played = LastDump(r.out);
    ASSERT_FALSE(played["board_text"].get<std::string>().empty());
    const json fresh =
        LastDump(RunScript(MERGELINGS_BINARY, TempFolder("damaged-save-fresh"), "frames 2\ndump\n").out);

    // Both records raised by hand: neither checks out any more.
    RawSqlExec(db, "UPDATE obscured SET value = replace(value, '\"', '\"x')");
    const auto damaged = RawSqlText(db, "SELECT value FROM obscured WHERE key = 'record'");
    r = RunScript(MERGELINGS_BINARY, dir, "frames 2\ndump\nwait 1\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const json now = LastDump(r.out.substr(0, r.out.rfind('}') + 1));
    EXPECT_EQ(now["dialogs"], json::array({"Ok"})) << now["dialogs"];
    EXPECT_EQ(now["coin_groups"], fresh["coin_groups"]) << "a new game's coins";
    EXPECT_EQ(now["board_text"], fresh["board_text"]) << "a new game's board";
    ASSERT_EQ(now["log_errors"].size(), 2u) << now["log_errors"];  // what was found, and what was done

    // The damaged file is kept whole beside the new game, as it was found.
    const auto aside = Aside(save);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(RawSqlText(aside[0], "SELECT value FROM obscured WHERE key = 'record'"), damaged);
    EXPECT_TRUE(
        RawSqlText(aside[0], "SELECT count(*) FROM prefs WHERE key != 'obscured.sealed'").value_or("0") !=
        "0");

    // The new game is saved as any other: the next run reads it and says nothing.
    r = RunScript(MERGELINGS_BINARY, dir, "frames 2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(LastDump(r.out)["dialogs"].empty());
    EXPECT_TRUE(LastDump(r.out)["log_errors"].empty()) << LastDump(r.out)["log_errors"];
    EXPECT_EQ(Aside(save).size(), 1u);
}

TEST(DamagedSaveTest, ADamagedRecordFallsBackToTheOneBeforeItWithoutADialog) {
    const std::string dir = TempFolder("damaged-save-one");
    const std::string db = dir + "/save/mergelings.db";
    auto r =
        RunScript(MERGELINGS_BINARY, dir, "click buy\nwait 2\nclick buy\nwait 2\ndump\nquit\n", "--fresh");
    ASSERT_EQ(r.status, 0) << r.err;
    const json played = LastDump(r.out.substr(0, r.out.rfind('}') + 1));
    RawSqlExec(db, "DELETE FROM obscured WHERE key = 'record'");
    r = RunScript(MERGELINGS_BINARY, dir, "frames 2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const json now = LastDump(r.out);
    EXPECT_TRUE(now["dialogs"].empty()) << now["dialogs"];
    EXPECT_TRUE(now["log_errors"].empty()) << now["log_errors"];
    // The record before is at most a commit older: the second monster was paid for in it.
    EXPECT_EQ(now["board_text"], played["board_text"]);
    EXPECT_TRUE(Aside(dir + "/save").empty());
}

}  // namespace
