// Random damage to a saved game, read back by the real game: every value it reads is either what it
// wrote, or the damage is found and the player hears of it (the moment before, told; a new game with
// the damaged file kept aside, told) or the game refuses to start (status 4). A run that starts as
// if nothing happened with a value that differs from what was written is a silent change, and there
// must be none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_game.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempFolder;
using testing_support::WriteFile;

constexpr int kCasesPerShard = 55;  // four shards: 220 cases
constexpr int kPage = 512;

json LastDump(const std::string& out) {
    const auto dumps = testing_support::DumpLines(out);
    return dumps.empty() ? json() : json::parse(dumps.back());
}

// The play with a dump after each of its last `tail` lines, and after every frame of their waits:
// the moments its last saves may hold.
std::string WithDumpsAtTheEnd(const std::string& play, std::size_t tail) {
    std::vector<std::string> lines;
    std::istringstream in(play);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool dumped = i + tail >= lines.size();
        if (dumped && lines[i].rfind("wait ", 0) == 0) {
            for (int f = static_cast<int>(std::stod(lines[i].substr(5)) * 60 + 0.5); f > 0; --f)
                out += "frames 1\ndump\n";
        } else {
            out += lines[i] + "\n" + (dumped ? "dump\n" : "");
        }
    }
    return out;
}

// What the game read back: every stored value a dump shows.
json Values(const json& dump) {
    json values;
    for (const char* member : {"coin_groups", "rubies", "speed", "simple_coins", "prices", "board_text",
                               "level", "progress", "slots", "boss", "boost"})
        values[member] = dump[member];
    values["guide_done"] = dump["guide"]["done"];  // the hand it shows is not stored
    return values;
}

testing_support::GameRun Play(const std::string& folder, const std::string& script) {
    const std::string file = WriteFile(folder, "s.scn", script);
    return RunGame("/usr/bin/env", "MERGELINGS_DATA='" MERGELINGS_SOURCE_DIR "/tests/scenarios/data' '" +
                                       std::string(MERGELINGS_BINARY) + "' --headless --script '" + file +
                                       "' --save-dir '" + folder + "/save'");
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One damage drawn from `random`: a few flipped bits, a cut, or a zeroed page of 512 bytes.
std::string Damaged(std::string bytes, std::mt19937& random, std::string& what) {
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    switch (below(3)) {
        case 0: {
            const std::size_t flips = 1 + below(4);
            what = "flipped";
            for (std::size_t i = 0; i < flips; ++i) {
                const std::size_t at = below(bytes.size());
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8)));
                what += " " + std::to_string(at);
            }
            break;
        }
        case 1: {
            const std::size_t length = below(bytes.size());
            bytes.resize(length);
            what = "cut to " + std::to_string(length);
            break;
        }
        default: {
            const std::size_t page = below(bytes.size() / kPage);
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * kPage), kPage, '\0');
            what = "zeroed at " + std::to_string(page) + "*512";
        }
    }
    return bytes;
}

class RandomDamage : public ::testing::TestWithParam<int> {};

TEST_P(RandomDamage, NeverChangesAValueSilently) {
    const int shard = GetParam();
    const std::string dir = TempFolder("random-damage-" + std::to_string(shard));
    const std::string play = ReadText(MERGELINGS_SOURCE_DIR "/tests/app/five_monsters_six_places.scn");
    ASSERT_FALSE(play.empty());
    auto r = Play(dir, WithDumpsAtTheEnd(play, 8) + "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const json written = Values(LastDump(r.out));
    std::vector<json> moments;  // the last ones of the play, any of which a save may go back to
    for (const std::string& dump : testing_support::DumpLines(r.out))
        moments.push_back(Values(json::parse(dump)));
    const json fresh = Values(
        LastDump(Play(TempFolder("random-damage-fresh-" + std::to_string(shard)), "frames 2\ndump\n").out));
    ASSERT_EQ(written["progress"]["num_of_places"], 6);
    ASSERT_EQ(json::parse(written["board_text"].get<std::string>())["listPlanes"].size(), 5u);
    const fs::path save = fs::path(dir) / "save";
    const std::string pristine = Bytes(save / "mergelings.db");
    ASSERT_FALSE(fs::exists(save / "mergelings.db-wal")) << "a quit game leaves its save whole in the file";
    // The save as it stands reads back as it was written, without a word.
    const fs::path kept = fs::path(dir) / "kept";
    fs::copy(save, kept, fs::copy_options::recursive);
    r = Play(dir, "frames 2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Values(LastDump(r.out)), written);
    ASSERT_TRUE(LastDump(r.out)["dialogs"].empty());

    std::mt19937 random(20270104u + static_cast<std::uint32_t>(shard));
    std::map<std::string, int> outcomes;
    std::vector<std::string> silent;
    for (int i = 0; i < kCasesPerShard; ++i) {
        std::string what;
        std::string damaged;
        if (i == 0 && shard == 0) {
            // The page found to empty the board and drop places before the preferences were sealed.
            damaged = pristine;
            std::fill_n(damaged.begin() + 13 * kPage, kPage, '\0');
            what = "zeroed at 13*512";
        } else {
            damaged = Damaged(pristine, random, what);
        }
        fs::remove_all(save);
        fs::copy(kept, save, fs::copy_options::recursive);
        std::ofstream(save / "mergelings.db", std::ios::binary | std::ios::trunc) << damaged;
        r = Play(dir, "frames 2\ndump\n");
        if (r.status == 4) {
            ++outcomes["refused"];
        } else if (r.status != 0) {
            ADD_FAILURE() << what << ": status " << r.status << "\n" << r.err;
        } else if (!LastDump(r.out)["dialogs"].empty()) {
            // Told, and what it went back to is one moment: the one before, or a new game with the
            // damaged file kept aside.
            const json now = Values(LastDump(r.out));
            bool aside = false;
            for (const auto& e : fs::directory_iterator(save))
                aside = aside || e.path().filename().string().rfind("mergelings-damaged-", 0) == 0;
            if (aside) {
                ++outcomes["told, a new game"];
                EXPECT_EQ(now, fresh) << what;
            } else {
                ++outcomes["told, the moment before"];
                EXPECT_NE(std::find(moments.begin(), moments.end(), now), moments.end())
                    << what << ": " << now.dump();
            }
        } else if (Values(LastDump(r.out)) == written) {
            ++outcomes["unchanged"];
        } else {
            silent.push_back(what + ": " + Values(LastDump(r.out)).dump());
        }
    }
    std::string tally;
    for (const auto& [outcome, count] : outcomes) tally += outcome + " " + std::to_string(count) + ", ";
    std::cout << "shard " << shard << ": " << tally << "silent " << silent.size() << "\n";
    EXPECT_EQ(silent.size(), 0u) << testing::PrintToString(silent) << "\nwritten: " << written.dump();
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomDamage, ::testing::Range(0, 4));

}  // namespace
