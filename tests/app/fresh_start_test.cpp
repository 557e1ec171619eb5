// --fresh starts a save folder afresh: it removes the game's own files, and only those, and only
// once it holds the folder's lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/held_game.hpp"
#include "tests/support/run_game.hpp"

using testing_support::HeldGame;
using testing_support::RunGame;
using testing_support::RunScript;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

namespace fs = std::filesystem;

// Identifies the file behind a path, which stays the same when its contents change but not when it
// is replaced. A path that cannot be examined gives 0.
ino_t InodeOf(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A folder that holds a game with one purchase and the player's own files beside it.
std::string FolderWithAGameAndOwnFiles(const std::string& name) {
    const std::string dir = TempFolder(name);
    // The purchase sets the count to 1, so a later run that reads 0 must have started without this
    // progress. EXPECT is used since gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns a string.
    auto played =
        RunScript(MERGELINGS_BINARY, dir, "frames 1\nclick buy\nexpect progress.buyed_plane == 1\n");
    EXPECT_EQ(played.status, 0) << played.err;
    fs::create_directories(dir + "/save/photos");
    WriteFile(dir + "/save", "notes.txt", "my own notes");
    WriteFile(dir + "/save/photos", "cat.txt", "a cat");
    // A folder that bears the name of one of the game's files is not the game's file.
    fs::create_directories(dir + "/save/trusted_clock.json.tmp");
    return dir;
}

// The script checks from inside the game that the purchase is gone, and the test then checks from
// outside that the files and the folder planted beside the save are still there.
TEST(FreshStartTest, RemovesTheGameOnlyAndKeepsThePlayersOwnFiles) {
    const std::string dir = FolderWithAGameAndOwnFiles("fresh-own-files");
    auto r = RunScript(MERGELINGS_BINARY, dir, "frames 1\nexpect progress.buyed_plane == 0\n", "--fresh");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing_support::ReadText(dir + "/save/notes.txt"), "my own notes");
    EXPECT_EQ(testing_support::ReadText(dir + "/save/photos/cat.txt"), "a cat");
    EXPECT_TRUE(fs::is_directory(dir + "/save/trusted_clock.json.tmp"));
}

// The option is given once, for a process that starts the game twice. If the restart cleared the
// folder again, the count would be 0 instead of 1.
TEST(FreshStartTest, ARestartInTheRunKeepsWhatItSaved) {
    const std::string dir = TempFolder("fresh-restart");
    auto r =
        RunScript(MERGELINGS_BINARY, dir,
                  "frames 1\nclick buy\nrestart\nframes 1\nexpect progress.buyed_plane == 1\n", "--fresh");
    EXPECT_EQ(r.status, 0) << r.err;
}

// The save path names an ordinary file. The run must end with status 2, and the file's text must
// come through unchanged.
TEST(FreshStartTest, RefusesAPathThatIsNotAFolder) {
    const std::string dir = TempFolder("fresh-file");
    const std::string file = WriteFile(dir, "precious.txt", "not a save folder");
    const std::string script = WriteFile(dir, "s.scn", "frames 1\n");
    auto r =
        RunGame(MERGELINGS_BINARY, "--headless --script '" + script + "' --save-dir '" + file + "' --fresh");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("is not a folder"), std::string::npos) << r.err;
    EXPECT_EQ(testing_support::ReadText(file), "not a save folder");
}

TEST(FreshStartTest, NeedsAnExplicitSaveFolder) {
    const std::string dir = TempFolder("fresh-no-dir");
    const std::string script = WriteFile(dir, "s.scn", "frames 1\n");
    auto r = RunGame(MERGELINGS_BINARY, "--headless --script '" + script + "' --fresh");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("--fresh needs --save-dir"), std::string::npos) << r.err;
}

// The order matters: the first copy must have reached its first point before the second is
// started, so that the two compete for the same folder. The facts about the lock and the database
// are taken between those steps and compared after the refusal.
TEST(FreshStartTest, LeavesTheSaveOfARunningCopyAlone) {
    const std::string dir = TempFolder("fresh-running");
    // The running copy is held in the middle of its script, holding the folder.
    const std::string held =
        WriteFile(dir, "held.scn",
                  "wait 1\ndump " + HeldGame::Point(dir, 1) + "\ndump " + HeldGame::Point(dir, 2) + "\n");
    const std::string quick = WriteFile(dir, "quick.scn", "frames 1\n");
    HeldGame running(MERGELINGS_BINARY, dir, {"--headless", "--script", held, "--save-dir", dir + "/save"});
    ASSERT_NE(running.Reach(), "") << running.Output();
    ASSERT_TRUE(fs::exists(dir + "/save/mergelings.db"));
    // Existence alone would not show a lock file that was deleted and made anew at the same path,
    // so its inode is kept for comparison.
    const ino_t lock = InodeOf(dir + "/save/mergelings.lock");
    const auto dbTime = fs::last_write_time(dir + "/save/mergelings.db");
    auto r = RunGame(MERGELINGS_BINARY,
                     "--headless --script '" + quick + "' --save-dir '" + dir + "/save' --fresh");
    // A folder in use ends with status 3, apart from the 2 that the tests above expect for a bad
    // path or a missing --save-dir.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir + "/save/mergelings.db"));
    EXPECT_EQ(fs::last_write_time(dir + "/save/mergelings.db"), dbTime);
    EXPECT_EQ(InodeOf(dir + "/save/mergelings.lock"), lock);  // the running copy's lock, not a new one
    // Reaching the second point and ending with 0 shows that the first copy went on with its
    // script undisturbed by the refused one.
    EXPECT_NE(running.Reach(), "");
    EXPECT_EQ(running.Wait(), 0) << running.Output();
}

}  // namespace
