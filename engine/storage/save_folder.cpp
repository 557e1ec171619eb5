/*
 * Finds the player's save folder, creates it, locks it against a second running copy and removes
 * chosen files from it. The lock is an flock tied to an open descriptor, so ownership of that
 * descriptor is ownership of the lock. File removal takes the lock object as an argument, and gets
 * the folder from it.
 */
#include "engine/storage/save_folder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {

std::optional<std::string> ReadEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> ResolveSaveFolder(
    const std::optional<std::filesystem::path>& explicitFolder, const EnvironmentLookup& env) {
    if (explicitFolder && !explicitFolder->empty()) return *explicitFolder;
    auto nonEmpty = [&](const char* name) -> std::optional<std::string> {
        auto value = env(name);
        if (value && value->empty()) return std::nullopt;
        return value;
    };
    if (auto dir = nonEmpty(kSaveDirVariable)) return std::filesystem::path(*dir);
    // A relative value falls through to HOME: "data" is passed over, while "/data" gives
    // /data/mergelings.
    if (auto xdg = nonEmpty("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "mergelings";
    }
    if (auto home = nonEmpty("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "mergelings";
    return std::nullopt;
}

bool CreateSaveFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false for a folder that was already there, so its result is
    // ignored and this check decides.
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    if (error) *error = ec ? ec.message() : "not a folder";
    return false;
}

std::optional<SaveFolderLock> SaveFolderLock::TryLock(const std::filesystem::path& folder, Failure* why,
                                                      std::string* error) {
    auto fail = [&](Failure failure, int err) -> std::optional<SaveFolderLock> {
        if (why) *why = failure;
        if (error) *error = std::strerror(err);
        return std::nullopt;
    };
    const std::filesystem::path lockFile = folder / kLockFileName;
    // The file stays behind after use; its presence means nothing, only the flock on it counts.
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game has ended.
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // flock does not need write access, so an existing lock file opened for reading will do,
        // and failing that the folder.
        fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) return fail(Failure::CannotLock, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return fail(err == EWOULDBLOCK ? Failure::AlreadyLocked : Failure::CannotLock, err);
    }
    return SaveFolderLock(folder, fd);
}

// The source is left with -1, so its destructor does not close the descriptor and drop the lock.
SaveFolderLock::SaveFolderLock(SaveFolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)) {}

SaveFolderLock& SaveFolderLock::operator=(SaveFolderLock&& other) noexcept {
    if (this != &other) {
        // Gives up the lock held so far before taking over the other; the self-move check above
        // keeps an object from closing its own.
        if (fd_ >= 0) ::close(fd_);
        folder_ = std::move(other.folder_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the flock
}

bool RemoveGameFiles(const SaveFolderLock& lock, const std::vector<std::string>& names, std::string* error) {
    for (const std::string& name : names) {
        const std::filesystem::path file = lock.Folder() / name;
        // A folder that happens to bear one of the names is not ours: it stays, with what it holds.
        struct stat st {};
        // lstat looks at a symbolic link itself, so a link to a folder is unlinked and its target
        // stays. After any other error st is still zeroed, the folder test fails, and unlink gets
        // to report the reason.
        if (::lstat(file.c_str(), &st) != 0 && errno == ENOENT) continue;
        if (S_ISDIR(st.st_mode)) continue;
        // ENOENT here means that the file vanished since lstat, which is the result wanted.
        if (::unlink(file.c_str()) == 0 || errno == ENOENT) continue;
        if (error) *error = file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
