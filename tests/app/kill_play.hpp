#pragma once
// The play the kill tests kill, and how they tell whether a killed game came back as it was at one
// moment of it. The play is deterministic (one seed, fixed frames), so a run to its end records
// every moment the store could hold: a dump after every command, and after every frame of waiting.
// Within one command the board and the rest of what must belong to one moment change at most once
// (the script is written so), and the coins change by the laps the next dump lists, in order, and
// by the trade. A killed run is then restarted and its first state looked up among those moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "tests/support/dumped_coins.hpp"
#include "tests/support/run_game.hpp"

extern char** environ;

namespace kill_play {

// Plays trial 0, 1, ... count-1 with `atOnce` of them at a time, each on the first worker free.
inline void PlayTrials(int count, int atOnce, const std::function<void(int)>& play) {
    std::mutex next;
    int taken = 0;
    auto work = [&] {
        for (;;) {
            int trial;
            {
                std::lock_guard lock(next);
                if (taken == count) return;
                trial = taken++;
            }
            play(trial);
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < atOnce; ++i) workers.emplace_back(work);
    for (std::thread& w : workers) w.join();
}

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

inline constexpr int kFramesPerSecond = 60;

// Buying, merging (one merge onto a flying partner), sending, calling back, selling, a restart
// that relaunches a flyer, the level-up bonus claimed, a gift box dropped and opened, and a
// restart that opens a box by itself. Each command changes the board at most once: no two landings
// or trades fall in one command. (No offline earnings: their amount counts the real seconds a
// restart takes, which differ from run to run.)
inline constexpr const char* kPlay = R"(click buy
click buy
drag-place 0 1
wait 0.5
click new-monster-close
drag-place 1 battle
wait 5
click buy
click buy
drag-place 0 2
wait 0.5
drag-place 2 battle
wait 5
click buy
click buy
drag-place 0 3
wait 0.5
drag-place 3 2
wait 1
click new-monster-close
drag-place 2 battle
wait 3
click buy
click buy
drag-place 0 3
wait 0.5
drag-place 3 bin
wait 3
click buy
click buy
tap-place 1
wait 2
drag-place 0 3
wait 0.5
drag-place 3 1
wait 0.5
restart
frames 1
click buy
click buy
drag-place 0 3
wait 0.5
click level-bonus-claim
wait 0.5
key space
wait 0.5
tap-place 0
wait 1
drag-place 3 bin
wait 1
drag-place 1 battle
wait 3
key space
wait 0.5
restart
frames 1
wait 4
)";

// The play with a dump after every command and every frame of a wait (a merge onto a flying
// monster lands it and starts the merge a few frames apart).
inline std::string WithDumps(const std::string& play) {
    std::ostringstream script;
    script << "frames 1\ndump\n";
    std::istringstream lines(play);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("wait ", 0) == 0) {
            const int frames = static_cast<int>(std::stod(line.substr(5)) * kFramesPerSecond + 0.5);
            for (int i = 0; i < frames; ++i) script << "frames 1\ndump\n";
        } else {
            script << line << "\ndump\n";
        }
    }
    return script.str();
}

// The shipped scenario tables with ten times the lap earnings, so that a purchase is affordable
// every few seconds of play.
inline std::string RichData(const std::string& folder) {
    const fs::path data = fs::path(folder) / "data";
    fs::copy(fs::path(MERGELINGS_SOURCE_DIR) / "tests/scenarios/data", data, fs::copy_options::recursive);
    std::istringstream in(testing_support::ReadText((data / "tables/tier.csv").string()));
    std::ostringstream out;
    int earning = -1;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        if (earning < 0) {
            earning = static_cast<int>(std::find(cells.begin(), cells.end(), "earning") - cells.begin());
        } else if (earning < static_cast<int>(cells.size())) {
            cells[earning] += "0";
        }
        for (size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << cells[i];
        out << '\n';
    }
    std::ofstream(data / "tables/tier.csv") << out.str();
    return data.string();
}

// The game started with `args`, its standard output into `outFile`, its errors into `errFile`.
// Everything is made ready before the fork: the test runs several of these from threads.
class GameProcess {
  public:
    GameProcess(const std::vector<std::string>& args, const std::string& dataDir, const std::string& outFile,
                const std::string& errFile) {
        std::vector<std::string> env{"MERGELINGS_DATA=" + dataDir};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("MERGELINGS_DATA=", 0) != 0)
                env.push_back(entry);
        }
        std::vector<char*> argv{const_cast<char*>(MERGELINGS_BINARY)}, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out, 1);
            dup2(err, 2);
            execve(MERGELINGS_BINARY, argv.data(), envp.data());
            _exit(127);
        }
        ::close(out);
        ::close(err);
    }
    ~GameProcess() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Waits until the game has ended, at most `limit`; its exit status, or nullopt (killed by a
    // signal, or still running: then it is killed).
    std::optional<int> Wait(Clock::duration limit) {
        const auto until = Clock::now() + limit;
        int status = 0;
        while (!ended_) {
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                ended_ = true;
                break;
            }
            if (Clock::now() > until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                ended_ = true;
                return std::nullopt;
            }
            usleep(2000);
        }
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    }
    // True when it was still running.
    bool Kill() {
        const bool running = waitpid(pid_, nullptr, WNOHANG) == 0;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        ended_ = true;
        return running;
    }
    bool Started() const { return pid_ > 0; }

    // Waits until `outFile` has grown to `bytes`, at most `limit`; false when it did not.
    static bool WaitForOutput(const std::string& outFile, std::uintmax_t bytes, Clock::duration limit) {
        std::error_code ec;
        for (const auto until = Clock::now() + limit; Clock::now() < until; usleep(1000))
            if (fs::file_size(outFile, ec) >= bytes && !ec) return true;
        return false;
    }

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

// The complete dump lines of a run's output (a killed run may end in half a line).
inline std::vector<json> Dumps(const std::string& outFile) {
    std::vector<json> dumps;
    std::istringstream out(testing_support::ReadText(outFile));
    for (std::string line; std::getline(out, line) && !out.eof();)
        if (!line.empty() && line[0] == '{') dumps.push_back(json::parse(line));
    return dumps;
}

// What must belong to one moment, besides the coins.
inline std::string Key(const json& dump) {
    json level = dump["level"];
    level.erase("bar_width");  // drawn, not stored
    json progress;
    for (const char* key : {"level_bonus_pending", "num_of_places", "num_of_slot", "unlocked_plane"})
        progress[key] = dump["progress"][key];
    return dump["board_text"].dump() + " " + dump["prices"].dump() + " " + level.dump() + " " +
           progress.dump();
}

struct Moment {
    std::string key;
    BigWholeNumber coins;
    std::vector<BigPartNumber> laps;  // paid since the moment before, in order
    long frame = 0;                   // frames played since the first start, restarts included
};

// The moments of play among `dumps`: those of a closed game, or of one whose board is not back
// yet, are none.
inline std::vector<Moment> Moments(const std::vector<json>& dumps) {
    std::vector<Moment> moments;
    std::vector<BigPartNumber> laps;
    long played = 0, last = 0;
    for (const json& dump : dumps) {
        for (const json& lap : dump["laps"])
            laps.push_back(testing_support::ShownAmount(lap["coins"].get<std::string>()));
        if (dump["board_text"].is_null() || !dump["running"].get<bool>()) continue;
        const long frame = dump["frame"].get<long>();
        played += frame >= last ? frame - last : frame;  // frames count again from 0 after a restart
        last = frame;
        moments.push_back({Key(dump), testing_support::DumpedCoins(dump), std::move(laps), played});
        laps.clear();
    }
    return moments;
}

// The frame of the latest moment of play whose coins and `key` these are, or -1 for none. Between
// two recorded moments the state is the first's with some of the laps paid, or, once the one change
// of board or prices is made, the second's without the laps still to come.
inline long LatestMatch(const std::vector<Moment>& moments, const std::string& key,
                        const BigWholeNumber& coins) {
    long latest = -1;
    if (!moments.empty() && moments[0].key == key && moments[0].coins == coins) latest = moments[0].frame;
    for (size_t k = 1; k < moments.size(); ++k) {
        const Moment& before = moments[k - 1];
        const Moment& after = moments[k];
        if (before.key == key) {
            BigWholeNumber paid = before.coins;
            for (size_t j = 0;; ++j) {
                if (paid == coins) latest = std::max(latest, after.frame);
                if (j == after.laps.size()) break;
                paid.Add(after.laps[j]);
            }
        }
        if (after.key == key) {
            for (size_t j = 0; j <= after.laps.size(); ++j) {
                BigWholeNumber toCome = coins;
                for (size_t i = j; i < after.laps.size(); ++i) toCome.Add(after.laps[i]);
                if (toCome == after.coins) latest = std::max(latest, after.frame);
            }
        }
    }
    return latest;
}

// Where each line of a run's output ends, in bytes.
inline std::vector<std::uintmax_t> LineEnds(const std::string& outFile) {
    std::vector<std::uintmax_t> ends;
    const std::string out = testing_support::ReadText(outFile);
    for (size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at + 1))
        ends.push_back(at + 1);
    return ends;
}

// What a killed game came back as: the frame of the last dump it wrote before it died, and the
// first state of the game started again on its save, with `lookArgs` (a script that dumps it).
struct Comeback {
    long lastSeen = 0;
    std::optional<int> status;
    std::string err;
    std::optional<json> restored;
};

inline Comeback ComeBack(const std::vector<std::string>& lookArgs, const std::string& dataDir,
                         const std::string& base) {
    Comeback back;
    const auto seen = Moments(Dumps(base + ".out"));
    back.lastSeen = seen.empty() ? 0 : seen.back().frame;
    GameProcess again(lookArgs, dataDir, base + ".look", base + ".lookerr");
    back.status = again.Wait(std::chrono::minutes(2));
    back.err = testing_support::ReadText(base + ".lookerr");
    const auto dumps = Dumps(base + ".look");
    if (!dumps.empty()) back.restored = dumps.back();
    return back;
}

// That it came back as it was at one moment of the play, and (when it was killed while it ran)
// one of about the last second.
inline void ExpectOneMomentOfTheLastSecond(const std::vector<Moment>& moments, const Comeback& back,
                                           bool killed) {
    ASSERT_EQ(back.status, std::optional<int>(0)) << back.err;
    ASSERT_TRUE(back.restored.has_value());
    const json& restored = *back.restored;
    const long at = LatestMatch(moments, Key(restored), testing_support::DumpedCoins(restored));
    EXPECT_GE(at, 0) << "the coins " << restored["coins"] << " with the board " << restored["board_text"]
                     << " and these prices were never held together: " << restored["prices"];
    // The paced coin save may hold the coins of the last laps back for one second and a frame.
    if (at >= 0 && killed) {
        EXPECT_GE(at, back.lastSeen - kFramesPerSecond - 2) << "more than the last second was lost";
    }
}

}  // namespace kill_play
