/*
 * These tests pin down the analytics log as a file on disk: one JSON object a line, stamped from a
 * clock the test moves by hand. Each test gets a fresh temporary folder, switches collection on
 * where it expects output, logs through the writer and reads the file back separately, so what
 * counts is what reached the disk. The rest covers the refusals: collection off, an unwritable
 * path and a missing folder.
 */
#include "platform/analytics_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/device_clock.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// A file that is missing or can't be opened gives an empty list, so callers check the size before
// they index.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class AnalyticsFileTest : public ::testing::Test {
  protected:
    // The order of the members matters: the folder's path comes from dir, and file is built from
    // clock and folder. Destruction runs backwards, so the writer goes before its directory.
    testing_support::TempDir dir;
    std::filesystem::path folder = dir.Path();
    engine::ManualDeviceClock clock{1'767'225'600'250};  // 2026-01-01 00:00:00.250 UTC
    platform::AnalyticsFile file{clock, folder};
};

TEST_F(AnalyticsFileTest, EachEventIsOneJsonLineWithItsTimeAndIsThereAtOnce) {
    ASSERT_TRUE(file.CheckDependencies(nullptr));
    file.SetCollectionEnabled(true);
    file.SetUserProperty("sign_up_method", "Google");
    EXPECT_TRUE(file.LogEvent("RubyShop", "WatchAdsForFreeRuby", 1));
    // Seconds, enough to carry into the minute: 00:00:00.250 becomes 00:01:01.250.
    clock.Shift(61);
    EXPECT_TRUE(file.LogEvent("x2Speed", "BuySpeedX2", 1));

    // Read while the writer still holds the file: nothing waits in a buffer.
    const auto lines = LinesOf(folder / platform::AnalyticsFile::kFileName);
    // The user property takes a line too: one property and two events make three.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[0],
        R"({"time":"2026-01-01T00:00:00.250Z","name":"user_property","parameter":"sign_up_method","value":"Google"})");
    EXPECT_EQ(
        lines[1],
        R"({"time":"2026-01-01T00:00:00.250Z","name":"RubyShop","parameter":"WatchAdsForFreeRuby","value":1})");
    const auto last = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(last["time"], "2026-01-01T00:01:01.250Z");
    EXPECT_EQ(last["name"], "x2Speed");
    EXPECT_EQ(last["value"], 1);
}

TEST_F(AnalyticsFileTest, NothingIsWrittenWhileCollectionIsOffAndALaterRunAppends) {
    EXPECT_FALSE(file.LogEvent("RubyShop", "WatchAdsForFreeRuby", 1));  // off until switched on
    EXPECT_FALSE(std::filesystem::exists(folder / platform::AnalyticsFile::kFileName));
    file.SetCollectionEnabled(true);
    file.LogEvent("RubyShop", "WatchAdsForFreeRuby", 1);
    file.SetCollectionEnabled(false);
    EXPECT_FALSE(file.LogEvent("x2Speed", "BuySpeedX2", 1));
    EXPECT_EQ(LinesOf(file.File()).size(), 1u);

    // A second writer on the same path stands for the next run; truncating on open would leave one
    // line, not two.
    platform::AnalyticsFile next(clock, folder);
    next.SetCollectionEnabled(true);
    next.LogEvent("x2Speed", "OnWatchAdsClicked", 1);
    EXPECT_EQ(LinesOf(file.File()).size(), 2u);
}

TEST_F(AnalyticsFileTest, AFileThatCannotBeWrittenIsToldOnceAndTheGamePlaysOn) {
    // A folder where the file belongs: it can never be opened for writing.
    std::filesystem::create_directories(folder / platform::AnalyticsFile::kFileName);
    testing_support::LogCapture log;
    file.SetCollectionEnabled(true);
    EXPECT_FALSE(file.LogEvent("RubyShop", "WatchAdsForFreeRuby", 1));
    EXPECT_FALSE(file.LogEvent("RubyShop", "WatchAdsForFreeRuby", 1));
    EXPECT_EQ(log.Count(spdlog::level::warn), 1);
}

TEST_F(AnalyticsFileTest, AMissingFolderIsADependencyThatIsNotThere) {
    platform::AnalyticsFile nowhere(clock, folder / "gone");
    std::string why;
    EXPECT_FALSE(nowhere.CheckDependencies(&why));
    EXPECT_NE(why.find("gone"), std::string::npos) << why;
}

}  // namespace
