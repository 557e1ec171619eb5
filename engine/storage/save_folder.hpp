#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Reads one environment variable; nullopt when unset. Injectable so tests need not touch the real
// environment.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ReadEnvironment(const char* name);

inline constexpr const char* kSaveDirVariable = "MERGELINGS_SAVE_DIR";

// Where the player's save lives, first match wins: an explicit folder (the --save-dir option), the
// environment variable MERGELINGS_SAVE_DIR, $XDG_DATA_HOME/mergelings, ~/.local/share/mergelings.
// Empty values are skipped, as is a relative XDG_DATA_HOME (the XDG rules say to ignore it).
// nullopt when none of them gives a folder.
std::optional<std::filesystem::path> ResolveSaveFolder(
    const std::optional<std::filesystem::path>& explicitFolder,
    const EnvironmentLookup& env = ReadEnvironment);

// Creates the folder and its parents; false (and `error` filled) when that fails.
bool CreateSaveFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// Sole use of a save folder for as long as the object lives: an exclusive flock on the folder itself
// and on its lock file, so that a second copy of the game can tell that one is already running. The
// folder's own lock holds when the lock file is deleted; the lock file's keeps out an earlier
// version of the game, which knows only that one. The locks go with the process, so a crashed game
// never leaves the folder locked.
class SaveFolderLock {
  public:
    enum class Failure { AlreadyLocked, CannotLock };
    static constexpr const char* kLockFileName = "mergelings.lock";

    // The folder must exist. In a folder where the lock file cannot be created (read-only), the
    // folder itself is locked instead.
    static std::optional<SaveFolderLock> TryLock(const std::filesystem::path& folder, Failure* why = nullptr,
                                                 std::string* error = nullptr);

    SaveFolderLock(SaveFolderLock&& other) noexcept;
    SaveFolderLock& operator=(SaveFolderLock&& other) noexcept;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    ~SaveFolderLock();

    const std::filesystem::path& Folder() const { return folder_; }

    // Takes the locks again where their files were deleted or replaced while the game ran: a folder
    // deleted is made again. False (with the reason) when the folder cannot be had, another copy of
    // the game having taken it meanwhile (AlreadyLocked) or the folder not being made.
    bool Renew(Failure* why = nullptr, std::string* error = nullptr);

  private:
    SaveFolderLock(std::filesystem::path folder, int folderFd, int fileFd)
        : folder_(std::move(folder)), folderFd_(folderFd), fileFd_(fileFd) {}
    void Close();

    std::filesystem::path folder_;
    int folderFd_ = -1;  // the folder itself
    int fileFd_ = -1;    // the lock file, where it could be made
};

// Starts a save folder afresh (the --fresh option): removes the files named in `names` from the
// locked folder (files only: a folder of that name is left), and nothing else, so that a player's
// own files kept beside the save survive.
// Holding the lock is the proof that no running copy still uses them. False (and `error` naming
// the file and the reason) when one of them cannot be removed; the ones before it are gone.
bool RemoveGameFiles(const SaveFolderLock& lock, const std::vector<std::string>& names,
                     std::string* error = nullptr);

}  // namespace engine
