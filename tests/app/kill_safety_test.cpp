// A game killed outright (SIGKILL: no quit, no save of its own) comes back as it was at one moment
// of play: the coins, the board, the prices, the level and the bonuses waiting of that one moment,
// never coins spent for a monster that is missing nor a monster whose price was not paid, and that
// moment at most about a second before the kill.
// (tests/app/kill_play.hpp: the play, and how a state is looked up among its moments.)
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/kill_play.hpp"

namespace {

using namespace kill_play;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// 54 kills in all, in six tests of their own so that each keeps well within a test's time on a
// busy machine under the sanitizers.
constexpr int kBatches = 6;
constexpr int kTrials = 9;       // in each
constexpr int kDuringStart = 1;  // of them, killed before the first frame
constexpr int kAtOnce = 3;       // games at a time in each (the processors ctest counts it for)

struct Trial {
    int index = 0;
    // Killed once the run has written this much (the same play writes the same bytes), and then
    // after `killAfter` seconds more; or, without it, `killAfter` seconds after its start.
    std::optional<std::uintmax_t> afterBytes;
    double killAfter = 0;
    bool killed = false;  // the game was still running then
    Comeback back;
};

class KillSafetyTest : public ::testing::TestWithParam<int> {};

TEST_P(KillSafetyTest, AfterASigkillAtAnyMomentTheGameComesBackAsItWasAtOneMomentOfTheLastSecond) {
    const std::string dir = testing_support::TempFolder("kill-safety-" + std::to_string(GetParam()));
    const std::string data = RichData(dir);
    const std::string script = testing_support::WriteFile(dir, "play.scn", WithDumps(kPlay));
    const std::string look = testing_support::WriteFile(dir, "look.scn", "frames 1\ndump\n");
    auto args = [&](const std::string& scn, const std::string& save, bool fresh) {
        std::vector<std::string> a{"--headless", "--script", scn, "--save-dir", save, "--seed", "7"};
        if (fresh) a.push_back("--fresh");
        return a;
    };

    // The whole play, uninterrupted: every moment the store may hold, and about how long its
    // start and each stretch between two dumps take here.
    const auto started = Clock::now();
    GameProcess whole(args(script, dir + "/whole", true), data, dir + "/whole.out", dir + "/whole.err");
    ASSERT_TRUE(whole.Started());
    ASSERT_TRUE(GameProcess::WaitForOutput(dir + "/whole.out", 1, std::chrono::minutes(2)))
        << testing_support::ReadText(dir + "/whole.err");
    const auto firstFrame = Clock::now();
    ASSERT_EQ(whole.Wait(std::chrono::minutes(5)), std::optional<int>(0))
        << testing_support::ReadText(dir + "/whole.err");
    const std::vector<json> dumps = Dumps(dir + "/whole.out");
    const std::vector<Moment> moments = Moments(dumps);
    const std::vector<std::uintmax_t> lineEnds = LineEnds(dir + "/whole.out");
    ASSERT_GT(moments.size(), 100u);
    ASSERT_EQ(lineEnds.size(), dumps.size());
    const double startSeconds = std::chrono::duration<double>(firstFrame - started).count();
    const double stretchSeconds =
        std::chrono::duration<double>(Clock::now() - firstFrame).count() / static_cast<double>(dumps.size());

    const auto seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A few kills during the start; the rest spread over the play, each after a dump somewhere
    // in its own part of it and then up to ten stretches later, so that they fall within the
    // longer commands too. Following the output, not the clock, keeps them in the play however busy the
    // machine.
    std::vector<Trial> trials(kTrials);
    std::uniform_real_distribution<double> within(0, 1);
    const double spread = static_cast<double>(lineEnds.size() - 3) / (kTrials - kDuringStart);
    for (int i = 0; i < kTrials; ++i) {
        trials[i].index = i;
        if (i < kDuringStart) {
            trials[i].killAfter = startSeconds * within(random);
        } else {
            trials[i].afterBytes =
                lineEnds[static_cast<size_t>((i - kDuringStart + within(random)) * spread)];
            trials[i].killAfter = 10 * stretchSeconds * within(random);
        }
    }
    PlayTrials(kTrials, kAtOnce, [&](int i) {
        Trial* trial = &trials[i];
        const std::string base = dir + "/trial" + std::to_string(trial->index);
        const std::string save = base + "-save";
        {
            GameProcess game(args(script, save, true), data, base + ".out", base + ".err");
            if (trial->afterBytes)
                GameProcess::WaitForOutput(base + ".out", *trial->afterBytes, std::chrono::minutes(2));
            std::this_thread::sleep_for(std::chrono::duration<double>(trial->killAfter));
            trial->killed = game.Kill();
        }
        trial->back = ComeBack(args(look, save, false), data, base);
    });

    int killed = 0;
    for (const Trial& trial : trials) {
        SCOPED_TRACE("trial " + std::to_string(trial.index) + ", killed " + std::to_string(trial.killAfter) +
                     (trial.afterBytes ? " s after a dump" : " s after its start") +
                     ", its last dump at frame " + std::to_string(trial.back.lastSeen));
        killed += trial.killed;
        ExpectOneMomentOfTheLastSecond(moments, trial.back, trial.killed);
    }
    EXPECT_GE(killed, kTrials - 1) << "the kills should fall while the game plays";
    RecordProperty("killed", killed);
}

INSTANTIATE_TEST_SUITE_P(Batches, KillSafetyTest, ::testing::Range(0, kBatches));

}  // namespace
