/*
 * Tests how a save folder is chosen, created, locked and cleared. Resolution runs on a made-up
 * environment passed in as a function, so the real variables play no part. The lock tests try a
 * second TryLock in the same process, across a fork and after files are deleted, and read the
 * failure value to tell a folder that is taken from one that cannot be locked. Clearing the game's
 * files needs a held lock, which is passed to RemoveGameFiles.
 */
#include "engine/storage/save_folder.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>

#include "tests/support/temp_dir.hpp"

using engine::ResolveSaveFolder;
using engine::SaveFolderLock;
using testing_support::TempDir;

namespace {

// An empty optional means "no folder given" in explicitFolder and "no folder found" in expected;
// an explicit but empty path is a case of its own.
struct ResolveCase {
    const char* name;
    std::optional<std::filesystem::path> explicitFolder;
    std::map<std::string, std::string> env;
    std::optional<std::filesystem::path> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ResolveCase.
void PrintTo(const ResolveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveFolderResolution : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(SaveFolderResolution, FirstUsableSourceWins) {
    const auto& c = GetParam();
    // Keeps an unset variable (nullopt) apart from one set to an empty string, as both occur in
    // the cases.
    auto env = [&](const char* name) -> std::optional<std::string> {
        auto it = c.env.find(name);
        if (it == c.env.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(ResolveSaveFolder(c.explicitFolder, env), c.expected);
}

const std::map<std::string, std::string> kAll{
    {"MERGELINGS_SAVE_DIR", "/env/save"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};

// The order is explicit folder, MERGELINGS_SAVE_DIR, XDG_DATA_HOME, HOME. The first two are used
// as they stand, while the others get a subfolder: "/xdg" becomes "/xdg/mergelings" and "/home/p"
// becomes "/home/p/.local/share/mergelings". An empty value, or a relative XDG path, passes the
// choice on to the next source.
INSTANTIATE_TEST_SUITE_P(
    Sources, SaveFolderResolution,
    ::testing::Values(ResolveCase{"ExplicitFolder", "/cli/save", kAll, "/cli/save"},
                      ResolveCase{"EnvironmentVariable", std::nullopt, kAll, "/env/save"},
                      ResolveCase{"EmptyExplicitIsSkipped", std::filesystem::path(), kAll, "/env/save"},
                      ResolveCase{"XdgDataHome",
                                  std::nullopt,
                                  {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
                                  "/xdg/mergelings"},
                      ResolveCase{"EmptyVariablesAreSkipped",
                                  std::nullopt,
                                  {{"MERGELINGS_SAVE_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
                                  "/home/p/.local/share/mergelings"},
                      ResolveCase{"RelativeXdgIsIgnored",
                                  std::nullopt,
                                  {{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/p"}},
                                  "/home/p/.local/share/mergelings"},
                      ResolveCase{"NothingKnown", std::nullopt, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFolder, CreatesNestedFoldersAndRefusesAFileInTheWay) {
    TempDir dir;
    EXPECT_TRUE(engine::CreateSaveFolder(dir / "a/b/mergelings"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/mergelings"));
    EXPECT_TRUE(engine::CreateSaveFolder(dir / "a/b/mergelings"));  // already there is fine
    std::ofstream(dir / "file") << "x";
    std::string error;
    EXPECT_FALSE(engine::CreateSaveFolder(dir / "file", &error));
    EXPECT_FALSE(error.empty());
}

TEST(SaveFolderLockTest, ASecondCopyIsToldTheFolderIsTakenUntilTheFirstLetsGo) {
    TempDir dir;
    auto first = SaveFolderLock::TryLock(dir.Path());
    ASSERT_TRUE(first);
    SaveFolderLock::Failure why{};
    // The refusal must hold inside one process too; POSIX record locks alone would not give that,
    // as they never conflict with their own process.
    EXPECT_FALSE(SaveFolderLock::TryLock(dir.Path(), &why));
    EXPECT_EQ(why, SaveFolderLock::Failure::AlreadyLocked);
    SaveFolderLock moved = std::move(*first);  // moving keeps the lock
    // Destroys the moved-from lock, which must not release what `moved` now holds.
    first.reset();
    EXPECT_FALSE(SaveFolderLock::TryLock(dir.Path()));
    { SaveFolderLock gone = std::move(moved); }
    EXPECT_TRUE(SaveFolderLock::TryLock(dir.Path()));
}

TEST(SaveFolderLockTest, AnotherProcessHoldingTheLockIsSeenAndAKilledOneLeavesItFree) {
    TempDir dir;
    // The pipe is a handshake: the parent's attempt has to come after the child holds the lock,
    // and its blocking read waits for that.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto lock = SaveFolderLock::TryLock(dir.Path());
        const char ok = lock ? '1' : '0';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        // Keeps the lock held until the parent's SIGKILL, which runs no destructor, so the release
        // has to come from the system closing the dead process's files.
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    SaveFolderLock::Failure why{};
    EXPECT_FALSE(SaveFolderLock::TryLock(dir.Path(), &why));
    EXPECT_EQ(why, SaveFolderLock::Failure::AlreadyLocked);
    kill(pid, SIGKILL);
    // kill() may return before the child is gone; waiting for its end makes sure the lock is free
    // before it is tried below.
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(SaveFolderLock::TryLock(dir.Path()));
}

TEST(SaveFolderLockTest, AMissingFolderCannotBeLocked) {
    TempDir dir;
    SaveFolderLock::Failure why{};
    std::string error;
    EXPECT_FALSE(SaveFolderLock::TryLock(dir / "missing", &why, &error));
    // Distinct from AlreadyLocked: no other copy is involved, and TryLock is expected to fail here
    // rather than make the folder.
    EXPECT_EQ(why, SaveFolderLock::Failure::CannotLock);
    EXPECT_FALSE(error.empty());
}

// The folder's own lock keeps a second copy out when the lock file is deleted; Renew() makes the
// lock file again, and a folder deleted and its lock with it are made and taken again, unless
// another copy took the new folder first.
TEST(SaveFolderLockTest, HoldsWhenItsFileIsDeletedAndIsTakenAgainWhenTheFolderGoes) {
    TempDir dir;
    const auto folder = dir / "save";
    ASSERT_TRUE(engine::CreateSaveFolder(folder));
    auto lock = SaveFolderLock::TryLock(folder);
    ASSERT_TRUE(lock);
    std::filesystem::remove(folder / SaveFolderLock::kLockFileName);
    SaveFolderLock::Failure why{};
    // With its name gone, the old lock file could not stop a second copy that creates a new one,
    // so this refusal rests on the lock of the folder itself.
    EXPECT_FALSE(SaveFolderLock::TryLock(folder, &why));
    EXPECT_EQ(why, SaveFolderLock::Failure::AlreadyLocked);
    EXPECT_TRUE(lock->Renew());
    EXPECT_TRUE(std::filesystem::exists(folder / SaveFolderLock::kLockFileName));

    std::filesystem::remove_all(folder);
    EXPECT_TRUE(lock->Renew());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Shows that Renew() locked the new folder and did not merely report success on the strength
    // of the deleted one.
    EXPECT_FALSE(SaveFolderLock::TryLock(folder, &why));
    EXPECT_EQ(why, SaveFolderLock::Failure::AlreadyLocked);

    std::filesystem::remove_all(folder);
    ASSERT_TRUE(engine::CreateSaveFolder(folder));
    // The folder made anew under the same path is a different directory, which the lock in `lock`
    // does not cover, so this copy gets it and the Renew() below must be refused.
    auto second = SaveFolderLock::TryLock(folder);
    ASSERT_TRUE(second);
    EXPECT_FALSE(lock->Renew(&why));
    EXPECT_EQ(why, SaveFolderLock::Failure::AlreadyLocked);
}

TEST(SaveFolderFreshStart, RemovesTheNamedFilesOnlyAndLeavesFoldersOfTheirName) {
    TempDir dir;
    std::ofstream(dir / "game.db") << "x";
    std::ofstream(dir / "notes.txt") << "mine";
    // A folder with content under one of the names to remove, to show that it is neither deleted
    // nor emptied.
    std::filesystem::create_directories(dir / "game.db-wal/inside");
    auto lock = SaveFolderLock::TryLock(dir.Path());
    ASSERT_TRUE(lock);
    std::string error;
    // Neither the folder nor the name that does not exist counts as a failure: the call still
    // returns true.
    EXPECT_TRUE(engine::RemoveGameFiles(*lock, {"game.db", "game.db-wal", "never-there"}, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "game.db"));
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "game.db-wal/inside"));
}

}  // namespace
