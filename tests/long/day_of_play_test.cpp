// A day of game time, played headless on the shipped data by a bot that does what a player does:
// it buys, merges, sends monsters to battle and calls them back, opens gift boxes, claims level
// bonuses and offline earnings, watches videos for rubies, buys in the shop and closes the game
// now and then. After every move it checks the board's rules, at every restart that the game comes
// back as it was left, and every game hour it notes the memory in use, which must stay flat. Too
// long for ./test: run it by hand on the sanitizer build (docs/testing.md).
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/scenario_runner.hpp"
#include "tests/support/run_game.hpp"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using nlohmann::json;
using Args = app::ScenarioRunner::Args;

// The heap in use: the sanitizer's own count where it replaces the allocator.
double HeapMegabytes() {
#if defined(__SANITIZE_ADDRESS__)
    return double(__sanitizer_get_current_allocated_bytes()) / (1 << 20);
#else
    return double(mallinfo2().uordblks) / (1 << 20);
#endif
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// An amount as the dump gives it, groups of three digits lowest first, near enough to compare.
double Amount(const json& groups) {
    double v = 0;
    for (size_t i = groups.size(); i-- > 0;) v = v * 1000 + groups[i].get<double>();
    return v;
}

struct HourFigures {
    int hour;
    long moves;
    int bestTier;
    size_t monstersSeen;
    std::string coins;
    double heap, resident;
};

class Bot {
  public:
    explicit Bot(unsigned seed) : rng_(seed) {}

    void Play(app::ScenarioRunner& r, double seconds) {
        r_ = &r;
        Advance(1);  // the home scene puts the saved board out in its first frame
        double nextHour = 3600;
        Note(0);
        while (time_ < seconds && failures_ < kMaxFailures) {
            const json s = r.Dump();
            CheckRules(s);
            Move(s);
            // Long enough for a merge, a landing and a box's opening to end before the next look.
            Advance(std::uniform_int_distribution<int>(40, 240)(rng_));
            if (Chance(0.002))
                Advance(60 * std::uniform_int_distribution<int>(60, 600)(rng_));  // idle a while
            if (time_ >= nextHour) {
                CloseAndComeBack();
                Note(int(nextHour / 3600));
                nextHour += 3600;
            }
        }
    }

    const std::vector<HourFigures>& hours() const { return hours_; }
    const std::map<std::string, long>& moves() const { return moves_; }
    const std::map<std::string, long>& refused() const { return refused_; }

  private:
    static constexpr int kMaxFailures = 20;

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)];
    }

    void Advance(int frames) {
        r_->Do({"frames", std::to_string(frames)});
        time_ += frames / 60.0;
    }

    // A move the game may refuse (a button not on screen yet) is counted and skipped: the bot
    // guesses as a player does.
    void Do(const std::string& kind, const Args& words) {
        try {
            r_->Do(words);
            ++moves_[kind];
            ++total_;
        } catch (const app::ScenarioError&) {
            ++refused_[kind];
        }
    }

    void Fail(const std::string& what) {
        ++failures_;
        ADD_FAILURE() << "at " << time_ << " s of play: " << what;
    }

    void CheckRules(const json& s) {
        for (const json& e : s["log_errors"]) Fail("error logged: " + e.get<std::string>());
        const int tiers = int(s["prices"].size());
        const json& board = s["board"];
        if (s["progress"]["num_of_places"].get<int>() != int(board.size()))
            Fail("the board has " + std::to_string(board.size()) + " places, the save says " +
                 s["progress"]["num_of_places"].dump());
        int flying = 0;
        for (const json& p : board) {
            if (p.contains("tier")) {
                seen_.insert(p["monster"].get<int>());
                const int t = p["tier"].get<int>();
                if (t < 1 || t > tiers) Fail("a monster of tier " + std::to_string(t) + " on " + p.dump());
                flying += p["flying"].get<bool>();
            }
        }
        const int slots = s["slots"]["count"].get<int>(), taken = s["slots"]["taken"].get<int>();
        if (taken > slots) Fail("more monsters out than slots: " + s["slots"].dump());
        if (flying != taken)
            Fail(std::to_string(flying) + " monsters flying on the board, " + std::to_string(taken) + " out");
        for (const json& g : s["coin_groups"])
            if (g.get<int>() < 0 || g.get<int>() > 999) Fail("a coin group of " + g.dump());

        // What would be saved is what is on the board: each thing once, on a place there is.
        if (s["board_text"].is_null()) return;
        const json saved = json::parse(s["board_text"].get<std::string>());
        std::set<int> places;
        size_t things = 0;
        for (const json& p : board) things += p.contains("monster") || p.contains("box");
        for (const char* list : {"listPlanes", "listBoxes"})
            for (const json& m : saved[list]) {
                const int at = m["parkingIndex"].get<int>();
                if (at < 0 || at >= int(board.size()) || !places.insert(at).second) {
                    Fail("the saved board puts two things on place " + std::to_string(at) +
                         " or none there is");
                    continue;
                }
                const json& p = board[at];
                const bool box = std::string(list) == "listBoxes";
                const int id = m["monsterId"].get<int>() - (box ? 1 : 0);
                if (box ? p.value("box", -1) != id : p.value("monster", -1) != id)
                    Fail("the saved board differs from the board at place " + std::to_string(at) + ": " +
                         m.dump() + " against " + p.dump());
            }
        if (places.size() != things)
            Fail("the board holds " + std::to_string(things) + " things, the save " +
                 std::to_string(places.size()));
    }

    // One move: what is in the way first (an advert, a panel), then the board.
    void Move(const json& s) {
        if (!s["ads"]["showing"].is_null()) {
            Do("advert watched", {"ads", Chance(0.8) ? "finish" : "close"});
            return;
        }
        if (!s["dialogs"].empty()) {
            Fail("a dialog the bot did not open: " + s["dialogs"].dump());
            Do("back", {"key", "back"});
            return;
        }
        const json& panels = s["panels"];
        if (!panels.empty()) {
            PanelMove(s, panels.back().get<std::string>());
            return;
        }
        BoardMove(s);
    }

    void PanelMove(const json& s, const std::string& panel) {
        if (panel == "new-monster") return Do("new monster seen", {"click", "new-monster-close"});
        if (panel == "level-bonus") return Do("level bonus claimed", {"click", "level-bonus-claim"});
        if (panel == "offline") {
            if (Chance(0.2)) return Do("offline doubled by video", {"click", "offline-x2"});
            if (Chance(0.1)) return Do("offline tripled", {"click", "offline-x3"});
            return Do("offline claimed", {"click", "offline-claim"});
        }
        if (panel == "ruby-shop") {
            if (s["ads"]["video_ready"].get<bool>() && Chance(0.7))
                return Do("video for rubies", {"click", "ruby-shop-watch"});
            return Do("ruby shop closed", {"click", "ruby-shop-close"});
        }
        if (panel == "shop") return ShopMove(s);
        if (panel == "career" && Chance(0.5)) return Do("career page", {"click", "career-tab-monsters"});
        Do("panel closed", {"click", panel + "-close"});
    }

    void ShopMove(const json& s) {
        const json& shop = s["shop"];
        if (shop.is_null() || Chance(0.3)) return Do("shop closed", {"click", "shop-close"});
        if (shop["tab"].get<int>() == 0) {
            std::vector<int> tiers;
            for (const json& row : shop["monsters"])
                if (row["enabled"].get<bool>() && row["case"] != "locked")
                    tiers.push_back(row["tier"].get<int>());
            if (!tiers.empty() && Chance(0.7))
                return Do("shop monster bought", {"click", "shop-buy-" + std::to_string(Pick(tiers))});
            return Do("shop tab", {"click", "shop-tab-1"});
        }
        std::vector<int> upgrades;
        for (size_t i = 0; i < shop["airline"].size(); ++i)
            if (shop["airline"][i]["type"].get<int>() == 1 && shop["airline"][i]["enabled"].get<bool>())
                upgrades.push_back(int(i));
        if (!upgrades.empty() && Chance(0.7))
            return Do("airline upgrade bought", {"click", "airline-buy-" + std::to_string(Pick(upgrades))});
        Do("shop tab", {"click", "shop-tab-0"});
    }

    void BoardMove(const json& s) {
        const json& board = s["board"];
        std::vector<int> boxes, free, standing, flying;
        std::map<int, std::vector<int>> byTier;
        for (const json& p : board) {
            const int i = p["index"].get<int>();
            if (p.contains("box")) {
                if (!p["opened"].get<bool>()) boxes.push_back(i);
            } else if (!p.contains("monster")) {
                free.push_back(i);
            } else if (p["flying"].get<bool>()) {
                flying.push_back(i);
            } else if (p["standing"].get<bool>()) {
                standing.push_back(i);
                byTier[p["tier"].get<int>()].push_back(i);
            }
        }
        const int tiers = int(s["prices"].size());
        if (!boxes.empty()) return Do("box opened", {"tap-place", std::to_string(Pick(boxes))});
        // A player looks at the other panels now and then.
        if (Chance(0.01)) return Do("shop opened", {"click", "shop"});
        if (Chance(0.004)) return Do("career opened", {"click", "career"});
        if (Chance(0.004)) return Do("ruby shop opened", {"click", "ruby-shop"});
        for (auto it = byTier.begin(); it != byTier.end(); ++it)
            if (it->first < tiers && it->second.size() >= 2 && Chance(0.8))
                return Do("merge",
                          {"drag-place", std::to_string(it->second[0]), std::to_string(it->second[1])});
        const json& slots = s["slots"];
        if (!flying.empty() && (Chance(0.03) || s["guide"]["hand"] == "return"))
            return Do("called back", {"tap-place", std::to_string(Pick(flying))});
        if (!standing.empty() && slots["taken"].get<int>() < slots["count"].get<int>()) {
            // The strongest monster earns most on the road.
            int best = standing[0];
            for (int i : standing)
                if (board[i]["tier"].get<int>() > board[best]["tier"].get<int>()) best = i;
            return Do("sent to battle", {"drag-place", std::to_string(best), "battle"});
        }
        const json& cheapest = s["prices"][0];
        const double price =
            cheapest["value"].get<double>() * std::pow(1000.0, cheapest["thousand"].get<double>());
        if (!free.empty() && Amount(s["coin_groups"]) >= price) return Do("bought", {"click", "buy"});
        // A full board with nothing to merge: the weakest goes to the bin.
        if (free.empty() && !standing.empty() && Chance(0.2)) {
            int worst = standing[0];
            for (int i : standing)
                if (board[i]["tier"].get<int>() < board[worst]["tier"].get<int>()) worst = i;
            return Do("sold", {"drag-place", std::to_string(worst), "bin"});
        }
    }

    // The player closes the game, is away a while and comes back: the game is as it was left.
    void CloseAndComeBack() {
        const json before = r_->Dump();
        CheckRules(before);
        r_->Do({"quit"});
        const int away = std::uniform_int_distribution<int>(0, 7200)(rng_);
        r_->Do({"clock", "+" + std::to_string(away)});
        r_->Do({"restart"});
        r_->Do({"frames", "1"});  // the home scene puts the saved board back in its first frame
        const json after = r_->Dump();
        // The monsters that were out are sent off again over the first seconds: the board as
        // saved says which, the slots taken follow.
        for (const char* member : {"board_text", "coin_groups", "rubies", "progress", "level"})
            if (after[member] != before[member])
                Fail(std::string("after a restart ") + member + " is " + after[member].dump() + ", it was " +
                     before[member].dump());
        if (after["slots"]["count"] != before["slots"]["count"])
            Fail("after a restart the slots are " + after["slots"].dump() + ", they were " +
                 before["slots"].dump());
        ++moves_["closed and came back"];
    }

    void Note(int hour) {
        const json s = r_->Dump(false);
        int best = 0;
        for (const json& p : s["board"]) best = std::max(best, p.value("tier", 0));
        hours_.push_back({hour, total_, best, seen_.size(), s["coins"].get<std::string>(), HeapMegabytes(),
                          ResidentMegabytes()});
        const HourFigures& f = hours_.back();
        std::printf(
            "hour %2d: %7ld moves, best tier %2d, %3zu monsters seen, coins %12s, heap %7.1f MB, resident "
            "%7.1f MB\n",
            f.hour, f.moves, f.bestTier, f.monstersSeen, f.coins.c_str(), f.heap, f.resident);
        std::fflush(stdout);
    }

    std::mt19937 rng_;
    app::ScenarioRunner* r_ = nullptr;
    double time_ = 0;
    long total_ = 0;
    int failures_ = 0;
    std::map<std::string, long> moves_, refused_;
    std::set<int> seen_;  // every monster that stood on the board
    std::vector<HourFigures> hours_;
};

double EnvNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

TEST(DayOfPlay, ABotPlaysADayOfGameTimeWithTheBoardsRulesKeptNoErrorAndFlatMemory) {
    const double hours = EnvNumber("MERGELINGS_PLAY_HOURS", 24);
    const auto seed = static_cast<unsigned>(EnvNumber("MERGELINGS_PLAY_SEED", 7));
    app::RunnerOptions options;
    // A folder of its own: two runs at once (another seed) must not share a save.
    const std::string folder = testing_support::TempFolder("day-of-play-" + std::to_string(getpid()));
    options.saveDir = folder + "/save";
    options.fresh = true;
    options.seed = seed;
    options.script = "day of play";
    app::ScenarioRunner runner(options);
    app::RegisterGameCommands(runner);
    Bot bot(seed);
    runner.AddCommand("bot", {0, 0, "bot", nullptr,
                              [&](app::ScenarioRunner& r, const Args&) { bot.Play(r, hours * 3600); }});
    ASSERT_EQ(runner.RunText("ads fill\nbot\n"), 0);

    std::cout << "moves:";
    for (const auto& [kind, n] : bot.moves()) std::cout << " " << kind << " " << n << ";";
    std::cout << "\nrefused:";
    for (const auto& [kind, n] : bot.refused()) std::cout << " " << kind << " " << n << ";";
    std::cout << "\n";

    std::filesystem::remove_all(folder);

    // Every kind of move a player makes was made.
    for (const char* kind :
         {"bought", "merge", "sent to battle", "called back", "box opened", "level bonus claimed",
          "shop monster bought", "offline claimed", "video for rubies", "closed and came back"})
        if (hours >= 24) {
            EXPECT_GT(bot.moves().count(kind) ? bot.moves().at(kind) : 0, 0) << kind;
        }

    // Memory flat: after the first hours have made what the game keeps, the heap in use stays
    // within a tenth of what it was then (and a little for the allocator's rounding), but for the
    // picture each monster seen for the first time adds, painted once and kept (128 pixels
    // square, and its sprite's copy: under a quarter of a megabyte).
    const auto& h = bot.hours();
    if (h.size() >= 4) {
        const double settled = h[2].heap;
        for (size_t i = 3; i < h.size(); ++i) {
            const double pictures = 0.25 * double(h[i].monstersSeen - h[2].monstersSeen);
            EXPECT_LE(h[i].heap, settled * 1.1 + 2 + pictures)
                << "hour " << h[i].hour << ": the heap grew from " << settled << " MB at hour 2";
        }
    }
}

}  // namespace
