#include "tools/balance/replay_script.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "economy/game_configs.hpp"
#include "game/battle/lap_rules.hpp"

namespace balance {
namespace {

constexpr double kFrame = 1.0 / 60;

struct Timed {
    double time;
    int order;  // at the same moment: dumps, then expects, then actions
    std::vector<std::string> commands;
    int frames;  // what the commands take
};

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
        default:
            throw std::invalid_argument("a career that leaves the game or watches videos is not replayed");
    }
}

}  // namespace

std::vector<double> ReplayDumpTimes(double until, double dumpEvery) {
    std::vector<double> times;
    for (double t = dumpEvery; t <= until + 1e-9; t += dumpEvery) times.push_back(t);
    return times;
}

std::string ReplayScript(const CareerResult& career, const std::string& tablesDir, double until,
                         double dumpEvery, const std::string& dumpDir) {
    const GameConfigs configs(tablesDir);
    std::vector<Timed> steps;
    for (double t : ReplayDumpTimes(until, dumpEvery))
        steps.push_back({t, 0, {"dump " + dumpDir + "/dump-" + std::to_string(std::lround(t)) + ".json"}, 0});
    const game::RoadLap road = game::MeasureRoad();
    for (const Milestone& m : career.milestones) {
        if (m.what != "tier" || m.gameTime <= 0) continue;
        const double lap = game::LapSeconds(road, configs.GetTierData(m.value).speed);
        if (m.gameTime + lap > until) continue;
        steps.push_back(
            {m.gameTime + lap, 1, {"expect progress.unlocked_plane >= " + std::to_string(m.value)}, 0});
    }
    for (const Action& a : career.actions)
        if (a.time < until) steps.push_back(Replay(a));
    std::stable_sort(steps.begin(), steps.end(), [](const Timed& x, const Timed& y) {
        return x.time != y.time ? x.time < y.time : x.order < y.order;
    });

    std::ostringstream s;
    s << "# The greedy career of mergelings-balance, replayed by the headless game.\n"
      << "ads nofill\n";
    long long frame = 0;  // the frames the script has run
    for (const Timed& step : steps) {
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
