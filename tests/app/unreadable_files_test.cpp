// A folder, or anything else that cannot be read, where the game expects a file: a refusal with
// the documented status and a message that names the file and why, never an abort.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_game.hpp"

using testing_support::RunGame;
using testing_support::Substitute;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

namespace fs = std::filesystem;

struct Unreadable {
    const char* name;
    const char* folder;  // made where the file should be, under the test's folder
    const char* args;    // DIR stands for the test's folder
    int status;
    const char* message;
};

void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableFileTest : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableFileTest, IsRefusedWithItsStatusAndNamed) {
    const Unreadable& c = GetParam();
    const std::string dir = TempFolder(std::string("unreadable-") + c.name);
    fs::copy(std::string(MERGELINGS_SOURCE_DIR) + "/data", dir + "/data", fs::copy_options::recursive);
    WriteFile(dir, "s.scn", "frames 1\n");
    const fs::path inTheWay = fs::path(dir) / c.folder;
    fs::remove_all(inTheWay);
    fs::create_directories(inTheWay / "inside");
    auto r = RunGame("/usr/bin/env", "MERGELINGS_DATA='" + dir + "/data' '" + std::string(MERGELINGS_BINARY) +
                                         "' " + Substitute(c.args, "DIR", dir));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("is a folder, not a file"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(inTheWay / "inside"));
    EXPECT_FALSE(fs::exists(dir + "/save/mergelings.db")) << "nothing is written before a refusal";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFileTest,
    ::testing::Values(
        Unreadable{"TrustedClock", "save/trusted_clock.json",
                   "--headless --script DIR/s.scn --save-dir DIR/save", 4, "trusted_clock.json"},
        Unreadable{"GameConfig", "data/game_config.json", "--headless --script DIR/s.scn --save-dir DIR/save",
                   2, "game_config.json"},
        Unreadable{"GameConfigChecked", "data/game_config.json", "--check-data DIR/data", 2,
                   "game_config.json"},
        Unreadable{"Table", "data/tables/tier.csv", "--headless --script DIR/s.scn --save-dir DIR/save", 2,
                   "tier.csv"},
        Unreadable{"TableChecked", "data/tables/monster.csv", "--check-data DIR/data", 2, "monster.csv"},
        Unreadable{"Script", "folder.scn", "--headless --script DIR/folder.scn --save-dir DIR/save", 2,
                   "folder.scn"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
