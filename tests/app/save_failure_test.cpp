// A save that cannot be written is told to the player, and told again when saving works again; a
// headless run whose last save failed ends with its own status.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "app/scenario_runner.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/run_game.hpp"

using testing_support::TempFolder;

namespace {

// Plays `script` in a child process (the file size limit holds for a whole process), where
// `disk-full` stops every file from growing, as a full disk would, and `disk-free` ends that.
int PlayWithAFillingDisk(const std::string& folder, const std::string& script) {
    return testing_support::RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return testing_support::kChildUnsupported;
        const rlimit free = limit;
        app::RunnerOptions o;
        o.saveDir = folder + "/save";
        o.seed = 7;
        app::ScenarioRunner runner(o);
        runner.AddCommand("disk-full",
                          {0, 0, "disk-full", nullptr, [free](app::ScenarioRunner&, const auto&) {
                               rlimit full = free;
                               full.rlim_cur = 1;
                               setrlimit(RLIMIT_FSIZE, &full);
                           }});
        runner.AddCommand("disk-free",
                          {0, 0, "disk-free", nullptr,
                           [free](app::ScenarioRunner&, const auto&) { setrlimit(RLIMIT_FSIZE, &free); }});
        return runner.RunText(script);
    });
}

TEST(SaveFailureTest, ThePlayerIsToldWhenSavingStopsAndWhenItWorksAgain) {
    const std::string dir = TempFolder("save-failure-told");
    const int status =
        PlayWithAFillingDisk(dir,
                             "frames 1\n"
                             "disk-full\n"
                             "click buy\n"
                             "pause\n"  // the store is flushed when the game goes away
                             "resume\n"
                             "wait 1\n"
                             "expect toasts length 1\n"
                             "expect toasts.0.text == \"Progress cannot be saved: the disk reported "
                             "an error\"\n"
                             "click buy\n"
                             "pause\n"
                             "resume\n"
                             "wait 1\n"
                             "expect toasts length 1\n"  // told once, not at every save
                             "expect board.1.monster == 10\n"
                             "disk-free\n"
                             "click buy\n"
                             "pause\n"
                             "resume\n"
                             "wait 3\n"  // once the first toast has gone
                             "expect toasts.1.text == \"Progress is saved again\"\n"
                             "restart\n"
                             "frames 1\n"
                             "expect progress.buyed_plane == 3\n");
    EXPECT_EQ(status, 0);
}

TEST(SaveFailureTest, AHeadlessRunWhoseLastSaveFailedEndsWithStatusFive) {
    const std::string dir = TempFolder("save-failure-status");
    EXPECT_EQ(PlayWithAFillingDisk(dir, "frames 1\ndisk-full\nclick buy\nwait 1\n"), app::kExitNotSaved);
    // Saving that fails and works again before the end is no failure of the run.
    EXPECT_EQ(PlayWithAFillingDisk(dir, "frames 1\ndisk-full\nclick buy\npause\nresume\ndisk-free\nwait 1\n"),
              0);
}

// A folder where SQLite keeps its journal makes the save unreadable: the game does not start on it
// (it could save nothing) and leaves the folder as it was.
TEST(SaveFailureTest, AJournalReplacedByAFolderStopsTheStartAndIsLeftAsItIs) {
    const std::string dir = TempFolder("save-failure-journal");
    std::filesystem::create_directories(dir + "/save/mergelings.db-journal/inside");
    auto r = testing_support::RunScript(MERGELINGS_BINARY, dir, "frames 1\nclick buy\n");
    EXPECT_EQ(r.status, app::kExitNoSaveFolder) << r.err;
    EXPECT_NE(r.err.find("it was left as it is"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir + "/save/mergelings.db-journal/inside"));
}

}  // namespace
