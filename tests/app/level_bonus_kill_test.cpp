// A level-up bonus is kept until it is claimed: a game killed outright while the bonus panel is
// open offers it again at the next start, and the claim grants it once.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_game.hpp"

namespace {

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
    const std::string open = dir + "/open.json";
    const std::string script = WriteFile(dir, "reach.scn", head + "dump " + open + "\nwait 100000\n");
    const std::string env = "env -u DISPLAY MERGELINGS_DATA='" + std::string(kData) +
                            "' ASAN_OPTIONS=detect_leaks=0 '" + MERGELINGS_BINARY +
                            "' --headless --seed 7 --save-dir '" + dir + "/save'";
    // The game plays in the background; once its dump says the panel is open it is killed outright.
    const std::string kill = "sh -c \"" + env + " --fresh --script '" + script + "' >'" + dir +
                             "/out' 2>&1 & pid=\\$!; for i in \\$(seq 1200); do [ -s '" + open +
                             "' ] && break; sleep 0.1; done; sleep 0.2; kill -9 \\$pid; wait \\$pid; echo "
                             "\\$? >'" +
                             dir + "/rc'\"";
    ASSERT_EQ(std::system(kill.c_str()), 0);
    ASSERT_EQ(ReadText(dir + "/rc"), "137\n") << ReadText(dir + "/out");
    EXPECT_NE(ReadText(open).find("\"level-bonus\""), std::string::npos) << ReadText(open);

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
