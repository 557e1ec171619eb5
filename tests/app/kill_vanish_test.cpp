// A kill storm over files that vanish: at a random moment of the kill tests' play, the save's
// journal, its index, the save file, the whole folder or the lock file is deleted; once the game
// has played on for a moment and a half (by its own dumps, so that it has had its look at its
// files), it is killed outright at a random moment after that. It comes back as it was at one moment
// of the last second before the kill, as after any kill (tests/app/kill_safety_test.cpp). (That a
// second copy is refused with the lock file gone is VanishedFilesTest's: a headless game plays too
// fast for a second copy to start while it is sure to run.) A save file or folder deleted while
// the script restarts the game, before it had noticed, is a save deleted while no game ran: the
// next start rightly begins a new game, and such trials are counted, not checked.
//
// 108 trials in ./test, in four tests of 27; MERGELINGS_KILL_STORM=N runs N in each instead, by
// hand (docs/testing.md).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/game_session.hpp"
#include "tests/app/kill_play.hpp"

namespace {

using namespace kill_play;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kBatches = 4;
constexpr int kTrials = 27;  // in each, unless MERGELINGS_KILL_STORM says otherwise
constexpr int kAtOnce = 3;   // games at a time in each (the processors ctest counts it for)
// Dumps the game writes after the files went before the kill may come: more than a second and a
// half of play (a dump after every frame of waiting), past the game's look at its files.
constexpr size_t kDumpsToNotice = 100;

const char* const kTaken[] = {"mergelings.db-wal", "mergelings.db-shm", "mergelings.db", "",
                              "mergelings.lock"};

int Trials() {
    const char* env = std::getenv("MERGELINGS_KILL_STORM");
    return env && std::atoi(env) > 0 ? std::atoi(env) : kTrials;
}

struct Trial {
    int index = 0;
    std::uintmax_t afterBytes = 0;  // the files go once the run has written this much
    int taken = 0;                  // of kTaken ("" the whole folder)
    double killAfter = 0;           // seconds after the game has played on
    bool killed = false;
    // The files went while the game restarted (between the quit's save and the next start, which
    // then rightly finds no save), before it had seen them gone.
    bool betweenSessions = false;
    Comeback back;
};

class KillVanishTest : public ::testing::TestWithParam<int> {};

TEST_P(KillVanishTest, FilesDeletedAtRandomMomentsThenAKillLoseAtMostTheLastSecond) {
    const std::string dir = testing_support::TempFolder("kill-vanish-" + std::to_string(GetParam()));
    const std::string data = RichData(dir);
    const std::string script = testing_support::WriteFile(dir, "play.scn", WithDumps(kPlay));
    const std::string look = testing_support::WriteFile(dir, "look.scn", "frames 1\ndump\n");
    auto args = [&](const std::string& scn, const std::string& save, bool fresh) {
        std::vector<std::string> a{"--headless", "--script", scn, "--save-dir", save, "--seed", "7"};
        if (fresh) a.push_back("--fresh");
        return a;
    };

    GameProcess whole(args(script, dir + "/whole", true), data, dir + "/whole.out", dir + "/whole.err");
    ASSERT_TRUE(whole.Started());
    const auto started = Clock::now();
    ASSERT_EQ(whole.Wait(std::chrono::minutes(5)), std::optional<int>(0))
        << testing_support::ReadText(dir + "/whole.err");
    const std::vector<json> dumps = Dumps(dir + "/whole.out");
    const std::vector<Moment> moments = Moments(dumps);
    const std::vector<std::uintmax_t> lineEnds = LineEnds(dir + "/whole.out");
    ASSERT_GT(lineEnds.size(), 2 * kDumpsToNotice);
    const double stretchSeconds =
        std::chrono::duration<double>(Clock::now() - started).count() / static_cast<double>(dumps.size());

    const auto seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> within(0, 1);
    const int count = Trials();
    std::vector<Trial> trials(count);
    const size_t last = lineEnds.size() - kDumpsToNotice - 2;
    for (int i = 0; i < count; ++i) {
        trials[i].index = i;
        trials[i].afterBytes = lineEnds[static_cast<size_t>(within(random) * last)];
        trials[i].taken = static_cast<int>(random() % std::size(kTaken));
        trials[i].killAfter = 10 * stretchSeconds * within(random);
    }
    PlayTrials(count, kAtOnce, [&](int i) {
        Trial* trial = &trials[i];
        const std::string base = dir + "/trial" + std::to_string(trial->index);
        const std::string save = base + "-save";
        {
            GameProcess game(args(script, save, true), data, base + ".out", base + ".err");
            GameProcess::WaitForOutput(base + ".out", trial->afterBytes, std::chrono::minutes(2));
            const size_t before = LineEnds(base + ".out").size();
            const std::string name = kTaken[trial->taken];
            std::error_code ec;
            if (name.empty())
                fs::remove_all(save, ec);
            else
                fs::remove(fs::path(save) / name, ec);
            const size_t seen = LineEnds(base + ".out").size();
            const size_t until = std::min(seen + kDumpsToNotice, lineEnds.size());
            GameProcess::WaitForOutput(base + ".out", lineEnds[until - 1], std::chrono::minutes(2));
            std::this_thread::sleep_for(std::chrono::duration<double>(trial->killAfter));
            trial->killed = game.Kill();
            const std::vector<json> written = Dumps(base + ".out");
            for (size_t k = std::max<size_t>(before, 1); k < written.size(); ++k) {
                if (written[k]["toasts"].dump().find(app::kSavedAnewToast) != std::string::npos) break;
                if (written[k]["frame"].is_number() && written[k - 1]["frame"].is_number() &&
                    written[k]["frame"].get<long>() < written[k - 1]["frame"].get<long>()) {
                    trial->betweenSessions = name.empty() || name == "mergelings.db";
                    break;
                }
            }
        }
        trial->back = ComeBack(args(look, save, false), data, base);
    });

    int killed = 0, betweenSessions = 0;
    for (const Trial& trial : trials) {
        SCOPED_TRACE("trial " + std::to_string(trial.index) + ", " +
                     (*kTaken[trial.taken] ? kTaken[trial.taken] : "the folder") + " deleted after " +
                     std::to_string(trial.afterBytes) + " bytes, killed " + std::to_string(trial.killAfter) +
                     " s later, its last dump at frame " + std::to_string(trial.back.lastSeen));
        killed += trial.killed;
        if (trial.betweenSessions) {
            ++betweenSessions;
            continue;
        }
        ExpectOneMomentOfTheLastSecond(moments, trial.back, trial.killed);
        if (trial.back.restored) {
            EXPECT_TRUE((*trial.back.restored)["dialogs"].empty()) << "no damaged save";
        }
    }
    EXPECT_GE(killed, count * 9 / 10) << "the kills should fall while the game plays";
    EXPECT_LE(betweenSessions, count / 4) << "most trials should fall while a game runs";
    RecordProperty("killed", killed);
    RecordProperty("between_sessions", betweenSessions);
}

INSTANTIATE_TEST_SUITE_P(Storms, KillVanishTest, ::testing::Range(0, kBatches));

}  // namespace
