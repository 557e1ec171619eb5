// A save whose newest record fails its check goes back to the moment before it, whole, and says
// so; when that one fails too the game puts the whole file aside in the save folder, starts a new
// game and says so in a dialog. Never a silent reset, never half a save.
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

// What one moment of play is made of: the coins, rubies and prices with the board, level, places,
// slots and boss they go with.
json Moment(const json& dump) {
    json moment;
    for (const char* member :
         {"coin_groups", "rubies", "prices", "board_text", "level", "progress", "slots", "boss"})
        moment[member] = dump[member];
    return moment;
}

std::vector<json> Dumps(const std::string& out) {
    std::vector<json> dumps;
    for (const std::string& line : testing_support::DumpLines(out)) dumps.push_back(json::parse(line));
    return dumps;
}

struct Fallback {
    const char* name;
    const char* play;    // dumps the moment before its last step and the moment after, then quits
    const char* damage;  // done to the newest record behind the game's back
};

void PrintTo(const Fallback& c, std::ostream* os) {
    *os << c.name;
}

class DamagedRecord : public ::testing::TestWithParam<Fallback> {};

// The newest record gone or failing its MAC: the game goes back to the moment before, coins and
// board of that one moment (never the coins from before a purchase with the monster it bought), and
// tells the player in a dialog.
TEST_P(DamagedRecord, GoesBackToOneEarlierMomentAndSaysSo) {
    const std::string dir = TempFolder(std::string("damaged-record-") + GetParam().name);
    const std::string db = dir + "/save/mergelings.db";
    auto r = RunScript(MERGELINGS_BINARY, dir, GetParam().play, "--fresh");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto played = Dumps(r.out);
    ASSERT_EQ(played.size(), 2u);
    const json before = Moment(played[0]), after = Moment(played[1]);
    ASSERT_NE(before, after);
    RawSqlExec(db, GetParam().damage);

    r = RunScript(MERGELINGS_BINARY, dir, "frames 2\ndump\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const json now = LastDump(r.out.substr(0, r.out.rfind('}') + 1));
    EXPECT_TRUE(Moment(now) == before || Moment(now) == after)
        << "coins " << now["coin_groups"][0] << " with the board " << now["board_text"] << "; before "
        << before["coin_groups"][0] << " " << before["board_text"] << ", after " << after["coin_groups"][0]
        << " " << after["board_text"];
    EXPECT_EQ(now["dialogs"], json::array({"Ok"})) << "the player is told";
    EXPECT_TRUE(now["log_errors"].empty()) << now["log_errors"];
    EXPECT_TRUE(Aside(dir + "/save").empty());

    // The moment gone back to is saved anew: the next start reads it and says nothing more.
    r = RunScript(MERGELINGS_BINARY, dir, "frames 2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(LastDump(r.out)["dialogs"].empty());
    EXPECT_EQ(Moment(LastDump(r.out)), Moment(now));
}

constexpr const char* kBuy = "frames 2\ndump\nclick buy\ndump\nquit\n";
constexpr const char* kSell = "click buy\nwait 2\ndump\ndrag-place 0 bin\nframes 2\ndump\nquit\n";
constexpr const char* kDeleted = "DELETE FROM obscured WHERE key = 'record'";
// One Base64 letter of its MAC, just after the "2:" of its form.
constexpr const char* kMacByte =
    "UPDATE obscured SET value = substr(value, 1, 2) || (CASE substr(value, 3, 1) WHEN 'A' THEN 'B' ELSE "
    "'A' END) || substr(value, 4) WHERE key = 'record'";

INSTANTIATE_TEST_SUITE_P(Plays, DamagedRecord,
                         ::testing::Values(Fallback{"BuyRecordDeleted", kBuy, kDeleted},
                                           Fallback{"BuyMacByte", kBuy, kMacByte},
                                           Fallback{"SellRecordDeleted", kSell, kDeleted},
                                           Fallback{"SellMacByte", kSell, kMacByte}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
