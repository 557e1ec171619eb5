// The usage data of a real game never outgrows its bound: a file past it loses its oldest half, a
// line at a time, and the newest lines stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/analytics_file.hpp"
#include "tests/support/run_game.hpp"

namespace {

TEST(AnalyticsSizeTest, AFilePastItsBoundKeepsItsNewerHalf) {
    const std::string dir = testing_support::TempFolder("analytics-size");
    std::filesystem::create_directories(dir + "/save");
    const std::string file = dir + "/save/" + platform::AnalyticsFile::kFileName;
    {
        std::ofstream old(file, std::ios::binary);
        for (int i = 0; old.tellp() < static_cast<std::streamoff>(platform::AnalyticsFile::kMostBytes); ++i)
            old << nlohmann::json{{"time", "2026-01-01T00:00:00.000Z"}, {"name", "Old"}, {"value", i}}.dump()
                << "\n";
    }
    // Every start writes a line (the player's sign-up property).
    const auto r = testing_support::RunScript(MERGELINGS_BINARY, dir, "frames 2\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto size = std::filesystem::file_size(file);
    EXPECT_LT(size, platform::AnalyticsFile::kMostBytes);
    EXPECT_GT(size, platform::AnalyticsFile::kMostBytes / 3);
    std::ifstream in(file);
    std::string line, last;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        ASSERT_NO_THROW(nlohmann::json::parse(line)) << "line " << lines << ": " << line;
        last = line;
    }
    EXPECT_EQ(nlohmann::json::parse(last)["name"], "user_property") << last;
    EXPECT_FALSE(std::filesystem::exists(dir + "/save/" + platform::AnalyticsFile::kTempFileName));
}

}  // namespace
