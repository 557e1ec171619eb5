// A headless run is a pure function of its script, seed, data and starting save: every scenario,
// played twice on a fresh save, the second time while every processor of the machine is kept busy,
// writes the same dumps byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_game.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::TempFolder;

// The dump members that hold the machine's time itself, which a run starts from: left out of the
// comparison by name (docs/scenarios.md lists them).
const std::vector<nlohmann::json::json_pointer> kMachineTimeMembers = {
    nlohmann::json::json_pointer("/progress/adsbuyplane")};

std::vector<std::string> Scenarios() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(MERGELINGS_SOURCE_DIR) / "tests" / "scenarios"))
        if (entry.path().extension() == ".scn") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every processor spins while it stands: the run beside it gets a share of a loaded machine.
class MachineLoad {
  public:
    MachineLoad() {
        const unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            workers_.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
            });
    }
    ~MachineLoad() {
        stop_ = true;
        for (auto& t : workers_) t.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

// The dumps a run printed (one JSON object a line; the log's lines between them, with their own
// time stamps, are not the game's state), without the members named above.
std::vector<std::string> Dumps(const std::string& out) {
    std::vector<std::string> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            dumps.push_back(line);  // compared as it is
            continue;
        }
        for (const auto& member : kMachineTimeMembers)
            if (j.contains(member)) j[member] = "(the machine's time)";
        dumps.push_back(j.dump());
    }
    return dumps;
}

class ScenarioRepeatTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioRepeatTest, GivesTheSameDumpsOnALoadedMachine) {
    const std::string name = GetParam();
    const fs::path source(MERGELINGS_SOURCE_DIR);
    const fs::path data = name.rfind("shipped_", 0) == 0 ? source / "data" : source / "tests/scenarios/data";
    const std::string dir = TempFolder("repeat-" + name);
    const std::string args = "--headless --script '" +
                             (source / "tests/scenarios" / (name + ".scn")).string() + "' --save-dir '" +
                             dir + "/save' --fresh --seed 7";
    const std::string binary = "MERGELINGS_DATA='" + data.string() + "' '" + MERGELINGS_BINARY + "'";
    const auto first = RunGame("/usr/bin/env", binary + " " + args);
    ASSERT_EQ(first.status, 0) << first.err;
    testing_support::GameRun second;
    {
        MachineLoad load;
        second = RunGame("/usr/bin/env", binary + " " + args);
    }
    ASSERT_EQ(second.status, 0) << second.err;
    const auto a = Dumps(first.out), b = Dumps(second.out);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "dump " << i + 1 << " of " << name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioRepeatTest, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return info.param; });

}  // namespace
