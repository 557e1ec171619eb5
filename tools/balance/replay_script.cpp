/*
 * Translates a simulated career into a script that the headless game can run and check itself
 * against. Checks, tier expectations and player actions are gathered as timed steps, sorted by
 * moment, and then written out with `frames` waits between them. Because the commands themselves
 * use up frames, the writer keeps a running frame count and waits only for what is left. The
 * career must have been played with checkpoints at the moments ReplayDumpTimes gives, since they
 * are matched by index.
 */
#include "tools/balance/replay_script.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "economy/big_whole_number.hpp"
#include "economy/game_configs.hpp"
#include "game/battle/lap_rules.hpp"

namespace balance {
namespace {

// Seconds of game time per frame, at 60 frames a second.
constexpr double kFrame = 1.0 / 60;

struct Timed {
    double time;
    int order;  // at the same moment: dumps, then expects, then actions
    std::vector<std::string> commands;
    int frames;  // what the commands take
};

// `frames` has to equal what the commands really use, or later steps drift from their moments. A
// click or tap counts 2 and a drag 8, and a wait counts its seconds times 60. A merge that brings
// a new tier and two levels takes 8 + 36 + 20 + 2 * 44 = 152 frames.
Timed Replay(const Action& a) {
    using K = Action::Kind;
    const std::string p = std::to_string(a.a);
    switch (a.kind) {
        case K::Buy:
            return {a.time, 2, {"click buy"}, 2};
        case K::ShopBuy:
            return {a.time,
                    2,
                    {"click shop", "click shop-buy-" + std::to_string(a.tier), "click shop-close",
                     "tap-place " + p},
                    8};
        case K::Airline:
            return {a.time,
                    2,
                    {"click shop", "click shop-tab-1", "click airline-buy-" + std::to_string(a.index),
                     "click shop-close"},
                    8};
        case K::Merge: {
            Timed t{a.time, 2, {"drag-place " + p + " " + std::to_string(a.b)}, 8};
            // The merge's panels open once its result stands: the new monster first, then each
            // level's bonus.
            if (a.newTier || a.levelUps > 0) {
                t.commands.push_back("wait 0.6");
                t.frames += 36;
            }
            if (a.newTier) {
                t.commands.push_back("click new-monster-close");
                t.commands.push_back("wait 0.3");
                t.frames += 20;
            }
            for (int i = 0; i < a.levelUps; ++i) {
                t.commands.push_back("wait 0.7");
                t.commands.push_back("click level-bonus-claim");
                t.frames += 44;
            }
            return t;
        }
        case K::Send:
            return {a.time, 2, {"drag-place " + p + " battle"}, 8};
        case K::Recall:
            return {a.time, 2, {"tap-place " + p}, 2};
        case K::Sell:
            return {a.time, 2, {"drag-place " + p + " bin"}, 8};
        // The exception leaves ReplayScript too, so such a career yields no partial script.
        default:
            throw std::invalid_argument("a career that leaves the game or watches videos is not replayed");
    }
}

}  // namespace

// The first moment is `dumpEvery`, not 0, and `dumpEvery` must be positive for the loop to
// advance. The small slack keeps the final moment when repeated addition lands just above `until`.
// For 7200 and 600 there are 12 moments.
std::vector<double> ReplayDumpTimes(double until, double dumpEvery) {
    std::vector<double> times;
    for (double t = dumpEvery; t <= until + 1e-9; t += dumpEvery) times.push_back(t);
    return times;
}

// For 1,234,000 to 1,260,000 `top` is 2, and the lines ask that group 3 is 0, group 2 is 1 and
// group 1 lies from 234 to 260. For 2,400,000 to 3,100,000 the leading groups differ, so only
// group 2 is bounded, from 2 to 3.
std::vector<std::string> CoinExpects(double low, double high) {
    low = std::max(0.0, std::floor(low));
    high = std::max(low, std::floor(high));
    // The group of three digits that leads `high`: every group above it is 0.
    int top = 0;
    while (top + 1 < BigWholeNumber::maxValueLength && high >= std::pow(1000.0, top + 1)) ++top;
    auto group = [](int k) { return "expect coin_groups." + std::to_string(k) + " "; };
    // The result still includes the groups above k, which is why 1000 times the leading group is
    // subtracted further down.
    auto leading = [](double v, int k) {
        return static_cast<long long>(std::floor(v / std::pow(1000.0, k)));
    };
    std::vector<std::string> lines;
    if (top + 1 < BigWholeNumber::maxValueLength) lines.push_back(group(top + 1) + "== 0");
    const long long hi = leading(high, top), lo = leading(low, top);
    if (lo == hi && top > 0) {
        // The leading group is known: the next one is bounded too.
        lines.push_back(group(top) + "== " + std::to_string(hi));
        const long long hi2 = leading(high, top - 1) - 1000 * hi, lo2 = leading(low, top - 1) - 1000 * lo;
        // A group holds 0 to 999, so a lower bound of 0 or an upper bound of 999 would say nothing
        // and is left out.
        if (lo2 > 0) lines.push_back(group(top - 1) + ">= " + std::to_string(lo2));
        if (hi2 < 999) lines.push_back(group(top - 1) + "<= " + std::to_string(hi2));
    } else {
        if (lo > 0) lines.push_back(group(top) + ">= " + std::to_string(lo));
        lines.push_back(group(top) + "<= " + std::to_string(hi));
    }
    return lines;
}

std::string ReplayScript(const CareerResult& career, const std::string& tablesDir,
                         const ReplayOptions& options) {
    const GameConfigs configs(tablesDir);
    const double until = options.until;
    std::vector<Timed> steps;
    const std::vector<double> checks = ReplayDumpTimes(until, options.every);
    for (size_t i = 0; i < checks.size(); ++i) {
        const double t = checks[i];
        if (!options.dumpDir.empty())
            steps.push_back(
                {t, 0, {"dump " + options.dumpDir + "/dump-" + std::to_string(std::lround(t)) + ".json"}, 0});
        // Beyond the career's last checkpoint there is nothing to compare with, so those moments
        // get at most a dump.
        if (i >= career.checkpoints.size()) continue;
        const Sample& at = career.checkpoints[i];
        // A share of the coins earned rather than of those in hand, so the margin does not shrink
        // to nothing right after a big purchase. With 1,000,000 earned and 0.01 it is 10,000
        // either way.
        const double tolerance = options.coinTolerance * career.earned[i];
        Timed check{
            t, 1, {"# after " + std::to_string(std::lround(t)) + " s: " + at.coinsText + " coins"}, 0};
        for (std::string& line : CoinExpects(at.coins - tolerance, at.coins + tolerance))
            check.commands.push_back(std::move(line));
        check.commands.push_back("expect progress.unlocked_plane == " + std::to_string(at.tier));
        check.commands.push_back("expect level.level == " + std::to_string(at.level));
        steps.push_back(std::move(check));
    }
    const game::RoadLap road = game::MeasureRoad();
    for (const Milestone& m : career.milestones) {
        // Tiers held from the start have no arrival to check.
        if (m.what != "tier" || m.gameTime <= 0) continue;
        const double lap = game::LapSeconds(road, configs.GetTierData(m.value).speed);
        // The lap is timed at the speed of the tier just reached. An expectation that would fall
        // after `until` is dropped, because the replay does not run that far.
        if (m.gameTime + lap > until) continue;
        steps.push_back(
            {m.gameTime + lap, 1, {"expect progress.unlocked_plane >= " + std::to_string(m.value)}, 0});
    }
    // An action exactly at `until` is left out, while a check at that moment is kept.
    for (const Action& a : career.actions)
        if (a.time < until) steps.push_back(Replay(a));
    // The sort must be stable: actions at the same moment have equal order and depend on staying
    // in the sequence the career played them.
    std::stable_sort(steps.begin(), steps.end(), [](const Timed& x, const Timed& y) {
        return x.time != y.time ? x.time < y.time : x.order < y.order;
    });

    std::ostringstream s;
    s << "# The " << career.strategy << " career of mergelings-balance, replayed by the headless game:\n"
      << "#   MERGELINGS_DATA=<the data folder> mergelings --headless --script <this file> --save-dir <a "
         "folder> --fresh\n"
      << "# Status 0 when the game agrees with the simulator, 1 (naming the line) when it does not.\n"
      << "seed " << options.seed << "\n"
      << "ads nofill\n";
    long long frame = 0;  // the frames the script has run
    for (const Timed& step : steps) {
        // A step whose frame has already passed runs at once, and the delay is made up at the next
        // gap. A shop purchase at 10 s starts at frame 600 and ends at 608; a step at 10.05 s
        // wants frame 603 and runs at 608 without a wait.
        const long long at = std::llround(step.time / kFrame);
        if (at > frame) {
            s << "frames " << at - frame << "\n";
            frame = at;
        }
        for (const std::string& c : step.commands) s << c << "\n";
        frame += step.frames;
    }
    return s.str();
}

}  // namespace balance
