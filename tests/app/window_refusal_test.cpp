// A window game that cannot start says why in a message window of its own, for a player who started
// it from the desktop and sees no terminal; for a save that cannot be read it offers a new game with
// the old file kept aside, or to quit (tests/app/window_refusal.sh answers it as a player would).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/save_folder.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/window_run.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::WriteFile;

constexpr const char* kDamage = "this is no saved game, only some words where one was";

class WindowRefusalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing_support::VirtualDisplayMissing(), "");
        for (const char* tool : {"/usr/bin/xdotool", "/usr/bin/xwininfo"})
            ASSERT_TRUE(fs::exists(tool)) << tool << " is needed (scripts/install-deps)";
        fs::create_directories(save_);
    }

    // Starts the window game on the save folder and answers its message window with `key`.
    testing_support::GameRun Answer(const std::string& key) {
        return testing_support::RunOnDisplay("bash '" + std::string(MERGELINGS_SOURCE_DIR) +
                                             "/tests/app/window_refusal.sh' '" + MERGELINGS_BINARY + "' '" +
                                             save_ + "' " + key);
    }

    std::vector<fs::path> Aside() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(save_))
            if (e.path().filename().string().rfind("mergelings-damaged-", 0) == 0) files.push_back(e.path());
        return files;
    }

    const std::string dir_ = testing_support::TempFolder(
        std::string("window-refusal-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string save_ = dir_ + "/save";
};

TEST_F(WindowRefusalTest, ADamagedSaveOffersANewGameWithTheOldFileKeptAside) {
    WriteFile(save_, "mergelings.db", kDamage);
    const auto r = Answer("Return");
    EXPECT_NE(r.out.find("box\nwindow\nstatus 0\n"), std::string::npos) << r.out << r.err;
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u) << r.out;
    EXPECT_EQ(ReadText(aside[0].string()), kDamage);
    EXPECT_NE(ReadText(save_ + "/mergelings.db"), kDamage);
    EXPECT_TRUE(fs::exists(save_ + "/mergelings.db"));
    EXPECT_NE(r.out.find("a new game begins"), std::string::npos) << r.out;
}

TEST_F(WindowRefusalTest, ADamagedSaveIsLeftAsItIsWhenThePlayerQuits) {
    WriteFile(save_, "mergelings.db", kDamage);
    const auto r = Answer("Escape");
    EXPECT_NE(r.out.find("box\nstatus 4\n"), std::string::npos) << r.out << r.err;
    EXPECT_TRUE(Aside().empty());
    EXPECT_EQ(ReadText(save_ + "/mergelings.db"), kDamage);
}

TEST_F(WindowRefusalTest, AnotherCopyRunningIsShownInAMessageWindow) {
    const auto lock = engine::SaveFolderLock::TryLock(save_);
    ASSERT_TRUE(lock);
    const auto r = Answer("Return");
    EXPECT_NE(r.out.find("box\nstatus 3\n"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("already running"), std::string::npos) << r.out;
}

}  // namespace
