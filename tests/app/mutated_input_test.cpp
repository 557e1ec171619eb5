// The shipped scenarios and data, damaged at random: every run ends with one of the documented
// statuses and without a sanitizer report. The seed is printed; MERGELINGS_MUTATION_SEED repeats a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/run_game.hpp"

using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 8;  // of each kind; a run of the sanitizer build takes a second or two

// A set variable decides the seed, and text that does not begin with a number counts as 0;
// otherwise the clock does. Each test calls this for itself, so without the variable they do not
// share a seed.
unsigned Seed() {
    if (const char* s = std::getenv("MERGELINGS_MUTATION_SEED"))
        return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// A few random damages: lines lost, doubled or swapped, bytes changed or put in. No digit is ever
// put in, so that a wait cannot grow into hours of frames.
std::string Mutate(std::string text, std::mt19937& rng) {
    static const std::string kJunk = " \t\n\"#,.-+e\xff\xc3\x28{}[]:;abcxyz";
    // Gives an index from 0 to n - 1. For n of 0, as with an empty line, it gives 0, since n - 1
    // would wrap round to the largest size_t.
    auto pick = [&](size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    // One to three damages, as pick(3) gives 0, 1 or 2.
    const int damages = 1 + static_cast<int>(pick(3));
    for (int d = 0; d < damages && !text.empty(); ++d) {
        std::vector<std::string> lines;
        // Running while at <= text.size() keeps an empty last piece for text that ends in a
        // newline: "a\nb\n" gives a, b and an empty one. So the join below restores the newlines
        // exactly, and there is at least one line to pick from.
        for (size_t at = 0, next; at <= text.size(); at = next + 1) {
            next = text.find('\n', at);
            if (next == std::string::npos) next = text.size();
            lines.push_back(text.substr(at, next - at));
        }
        switch (pick(5)) {
            case 0:
                // When this takes the only line, the text becomes empty and the outer loop stops
                // before its next damage.
                lines.erase(lines.begin() + static_cast<long>(pick(lines.size())));
                break;
            case 1: {
                const size_t i = pick(lines.size());
                // vector::insert copes with a reference to one of its own elements, so lines[i]
                // needs no copy first.
                lines.insert(lines.begin() + static_cast<long>(i), lines[i]);
                break;
            }
            case 2:
                std::swap(lines[pick(lines.size())], lines[pick(lines.size())]);
                break;
            case 3: {
                std::string& l = lines[pick(lines.size())];
                if (!l.empty() && !std::isdigit(static_cast<unsigned char>(l[pick(l.size())])))
                    l[pick(l.size())] = kJunk[pick(kJunk.size())];
                break;
            }
            default: {
                std::string& l = lines[pick(lines.size())];
                // The position may be one past the last byte, so an empty line can take a byte
                // too: pick(1) gives 0.
                l.insert(pick(l.size() + 1), 1, kJunk[pick(kJunk.size())]);
            }
        }
        text.clear();
        for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    }
    return text;
}

// timeout ends a hung game with status 124, which is not among the documented ones, so a hang
// fails here too. The error text is searched as well, because AddressSanitizer by default exits
// with 1, a documented status, and a "runtime error" report need not stop the program.
void ExpectAnOrderlyEnd(const testing_support::GameRun& r, const std::string& what) {
    static const std::set<int> kDocumented = {0, 1, 2, 3, 4, 5};
    EXPECT_TRUE(kDocumented.count(r.status)) << what << ": status " << r.status << "\n" << r.err;
    for (const char* report : {"runtime error", "AddressSanitizer", "LeakSanitizer", "terminate called"})
        EXPECT_EQ(r.err.find(report), std::string::npos) << what << "\n" << r.err;
}

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
    // Directory order is unspecified and the callers pick by index; only a sorted list lets the
    // same seed find the same file again.
    std::sort(files.begin(), files.end());
    return files;
}

// One generator feeds all the runs in turn, so what a later run damages depends on the runs before
// it: repeating it takes the same seed and the loop from run 0.
TEST(MutatedInputTest, DamagedScenariosEndWithADocumentedStatus) {
    const unsigned seed = Seed();
    SCOPED_TRACE("MERGELINGS_MUTATION_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const auto scripts = FilesIn(fs::path(MERGELINGS_SOURCE_DIR) / "tests/scenarios", ".scn");
    ASSERT_FALSE(scripts.empty());
    for (int run = 0; run < kRuns; ++run) {
        const fs::path& source = scripts[std::uniform_int_distribution<size_t>(0, scripts.size() - 1)(rng)];
        const std::string dir = TempFolder("mutated-script-" + std::to_string(run));
        const std::string script = WriteFile(dir, "s.scn", Mutate(ReadText(source.string()), rng));
        const auto r = RunGame("/usr/bin/env", "timeout 120 '" + std::string(MERGELINGS_BINARY) +
                                                   "' --headless --script '" + script + "' --save-dir '" +
                                                   dir + "/save' --fresh --seed 7");
        ExpectAnOrderlyEnd(r, source.filename().string() + " damaged as " + script);
    }
}

TEST(MutatedInputTest, DamagedDataEndsWithADocumentedStatus) {
    const unsigned seed = Seed();
    SCOPED_TRACE("MERGELINGS_MUTATION_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int run = 0; run < kRuns; ++run) {
        const std::string dir = TempFolder("mutated-data-" + std::to_string(run));
        // Each run damages one file in a copy of its own, so the shipped data stays whole and
        // damages do not add up from run to run.
        fs::copy(fs::path(MERGELINGS_SOURCE_DIR) / "data", dir + "/data", fs::copy_options::recursive);
        std::vector<fs::path> files = FilesIn(dir + "/data", ".csv");
        files.push_back(dir + "/data/game_config.json");
        const fs::path& victim = files[std::uniform_int_distribution<size_t>(0, files.size() - 1)(rng)];
        WriteFile(victim.parent_path().string(), victim.filename().string(),
                  Mutate(ReadText(victim.string()), rng));
        const std::string script = WriteFile(dir, "s.scn", "frames 30\nclick buy\ndrag-place 0 1\nwait 1\n");
        const std::string game =
            "MERGELINGS_DATA='" + dir + "/data' timeout 120 '" + std::string(MERGELINGS_BINARY) + "' ";
        const std::string what = victim.filename().string() + " damaged in " + dir;
        ExpectAnOrderlyEnd(RunGame("/usr/bin/env", game + "--headless --script '" + script +
                                                       "' --save-dir '" + dir + "/save'"),
                           what);
        // The same damaged folder then goes through the data check, which may only accept it (0)
        // or refuse it (2). Both are right, since a damage can leave the data valid, as when a
        // line is swapped with itself.
        const auto check = RunGame("/usr/bin/env", game + "--check-data '" + dir + "/data'");
        ExpectAnOrderlyEnd(check, what + " (check)");
        EXPECT_TRUE(check.status == 0 || check.status == 2) << what << "\n" << check.err;
    }
}

}  // namespace
