// A level-up bonus is kept until it is claimed: a game killed outright while the bonus panel is
// open offers it again at the next start, and the claim grants it once.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/held_game.hpp"
#include "tests/support/run_game.hpp"

namespace {

using testing_support::HeldGame;
using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempFolder;
using testing_support::WriteFile;

constexpr const char* kScenario = MERGELINGS_SOURCE_DIR "/tests/scenarios/level_bonus.scn";
constexpr const char* kData = MERGELINGS_SOURCE_DIR "/tests/scenarios/data";
constexpr const char* kBonusOpen = "# The bonus panel is open.";

// The scenario's lines up to the point where the bonus panel is open.
std::string UpToTheOpenBonus() {
    const std::string all = ReadText(kScenario);
    const size_t at = all.find(kBonusOpen);
    return at == std::string::npos ? "" : all.substr(0, at);
}

TEST(LevelBonusKillTest, AKillWhileTheBonusIsOpenLosesNeitherTheLevelNorTheBonus) {
    const std::string head = UpToTheOpenBonus();
    ASSERT_FALSE(head.empty()) << kScenario << " no longer says where its bonus panel is open";
    const std::string dir = TempFolder("level-bonus-kill");
    // The game plays until the panel is open, then a second and a half of game time more (what is owned is
    // committed within a second), and is held there, to be killed outright.
    const std::string script =
        WriteFile(dir, "reach.scn",
                  head + "dump " + HeldGame::Point(dir, 1) + "\nwait 1.5\ndump " + HeldGame::Point(dir, 2) +
                      "\ndump " + HeldGame::Point(dir, 3) + "\n");
    const std::vector<std::string> vars = {"MERGELINGS_DATA=" + std::string(kData),
                                           "ASAN_OPTIONS=detect_leaks=0"};
    {
        HeldGame game(
            MERGELINGS_BINARY, dir,
            {"--headless", "--seed", "7", "--save-dir", dir + "/save", "--fresh", "--script", script}, vars);
        const std::string open = game.Reach();
        EXPECT_NE(open.find("\"level-bonus\""), std::string::npos) << open << game.Output();
        const std::string later = game.Reach();
        EXPECT_NE(later.find("\"level-bonus\""), std::string::npos) << later << game.Output();
        ASSERT_EQ(kill(game.pid(), SIGKILL), 0);
        ASSERT_EQ(game.Wait(), 128 + SIGKILL) << game.Output();
    }
    const std::string env = "env -u DISPLAY MERGELINGS_DATA='" + std::string(kData) +
                            "' ASAN_OPTIONS=detect_leaks=0 '" + MERGELINGS_BINARY +
                            "' --headless --seed 7 --save-dir '" + dir + "/save'";

    const std::string again = WriteFile(dir, "again.scn",
                                        "frames 1\n"
                                        "expect level.level == 2\n"
                                        "expect panels length 1\n"
                                        "expect panels.0 == level-bonus\n"
                                        "expect level_bonus.level == 2\n"
                                        "expect level_bonus.coins == \"500\"\n"
                                        "click level-bonus-claim\n"
                                        "expect coins == \"1,689\"\n"
                                        "expect progress.num_of_places == 5\n"
                                        "restart\n"
                                        "wait 1\n"
                                        "expect panels empty\n"
                                        "expect coins == \"1,689\"\n");
    const auto run = RunGame("/bin/sh", "-c \"" + env + " --script '" + again + "'\"");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

}  // namespace
