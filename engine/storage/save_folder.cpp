/*
 * Finds the folder a save belongs in, creates it, and holds it for one running copy by means of
 * flocks on open descriptors. A caller resolves the path, creates the folder, then calls TryLock,
 * whose result owns one descriptor for the folder and, where possible, one for the lock file. The
 * locks last as long as those descriptors, so moving the object hands them over and destroying it
 * lets go. Renew compares the descriptors with what the paths name now and takes fresh locks where
 * they differ. RemoveGameFiles asks for the lock object, so files are deleted only by a caller
 * that has one.
 */
#include "engine/storage/save_folder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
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
    // Turns a variable set to nothing into an unset one, so that the search moves on to the next
    // source.
    auto nonEmpty = [&](const char* name) -> std::optional<std::string> {
        auto value = env(name);
        if (value && value->empty()) return std::nullopt;
        return value;
    };
    if (auto dir = nonEmpty(kSaveDirVariable)) return std::filesystem::path(*dir);
    // With XDG_DATA_HOME="data" and HOME="/home/player", the relative value is passed over and the
    // result is /home/player/.local/share/mergelings.
    if (auto xdg = nonEmpty("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "mergelings";
    }
    if (auto home = nonEmpty("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "mergelings";
    return std::nullopt;
}

bool CreateSaveFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The result of create_directories is not used, because it is also false for a folder that was
    // already there; the error code and this check decide.
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    if (error) *error = ec ? ec.message() : "not a folder";
    return false;
}

namespace {

// Whether `path` names the very file that `fd` has open (same device, same inode).
bool IsOpenAt(int fd, const std::filesystem::path& path) {
    struct stat open {
    }, there{};
    // A deleted folder or file lives on while its descriptor is open, but with no links left, so a
    // lock on it no longer guards the path.
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::stat(path.c_str(), &there) == 0 &&
           open.st_dev == there.st_dev && open.st_ino == there.st_ino;
}

// An exclusive flock on `fd`, without waiting: 0, or the errno of the failure.
int LockNow(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

int OpenFolder(const std::filesystem::path& folder) {
    // O_DIRECTORY refuses anything but a folder, and O_CLOEXEC keeps a program started by the game
    // from inheriting the descriptor and holding the lock after the game ends.
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The lock file, made where the folder lets us; -1 in a read-only folder without one.
int OpenLockFile(const std::filesystem::path& folder) {
    const std::filesystem::path lockFile = folder / SaveFolderLock::kLockFileName;
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access, so an existing lock file that cannot be written is still locked
    // through a read-only descriptor.
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

SaveFolderLock::Failure FailureOf(int err) {
    return err == EWOULDBLOCK ? SaveFolderLock::Failure::AlreadyLocked : SaveFolderLock::Failure::CannotLock;
}

}  // namespace

std::optional<SaveFolderLock> SaveFolderLock::TryLock(const std::filesystem::path& folder, Failure* why,
                                                      std::string* error) {
    auto fail = [&](Failure failure, int err,
                    std::initializer_list<int> fds) -> std::optional<SaveFolderLock> {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
        if (why) *why = failure;
        if (error) *error = std::strerror(err);
        return std::nullopt;
    };
    // The lock file first, as an earlier version takes it: whichever copy comes second is told.
    const int file = OpenLockFile(folder);
    // These four errors leave the folder's own lock to do the work; if ENOENT means the folder
    // itself is missing, OpenFolder below fails and reports it.
    if (file < 0 && errno != EROFS && errno != EACCES && errno != EPERM && errno != ENOENT)
        return fail(Failure::CannotLock, errno, {});
    if (file >= 0) {
        if (const int err = LockNow(file)) return fail(FailureOf(err), err, {file});
    }
    const int dir = OpenFolder(folder);
    if (dir < 0) return fail(Failure::CannotLock, errno, {file});
    if (const int err = LockNow(dir)) return fail(FailureOf(err), err, {file, dir});
    return SaveFolderLock(folder, dir, file);
}

bool SaveFolderLock::Renew(Failure* why, std::string* error) {
    auto fail = [&](Failure failure, const std::string& text) {
        if (why) *why = failure;
        if (error) *error = text;
        return false;
    };
    if (folderFd_ < 0 || !IsOpenAt(folderFd_, folder_)) {
        std::string made;
        if (!CreateSaveFolder(folder_, &made)) return fail(Failure::CannotLock, made);
        const int dir = OpenFolder(folder_);
        if (dir < 0) return fail(Failure::CannotLock, std::strerror(errno));
        if (const int err = LockNow(dir)) {
            ::close(dir);
            return fail(FailureOf(err), std::strerror(err));
        }
        // The old descriptor is given up only once the new lock is held, so a failed Renew leaves
        // the members as they were and can be called again.
        if (folderFd_ >= 0) ::close(folderFd_);
        folderFd_ = dir;
    }
    // The folder's own lock is what keeps a second copy out; the lock file is taken again where it
    // can be, for an earlier version's sake.
    if (fileFd_ < 0 || !IsOpenAt(fileFd_, folder_ / kLockFileName)) {
        const int file = OpenLockFile(folder_);
        if (file >= 0 && LockNow(file) == 0) {
            if (fileFd_ >= 0) ::close(fileFd_);
            fileFd_ = file;
        } else if (file >= 0) {
            ::close(file);
        }
    }
    return true;
}

SaveFolderLock::SaveFolderLock(SaveFolderLock&& other) noexcept
    : folder_(std::move(other.folder_)),
      folderFd_(std::exchange(other.folderFd_, -1)),
      fileFd_(std::exchange(other.fileFd_, -1)) {}

SaveFolderLock& SaveFolderLock::operator=(SaveFolderLock&& other) noexcept {
    if (this != &other) {
        // Releases the locks held so far, which would otherwise leak when the descriptors are
        // overwritten.
        Close();
        folder_ = std::move(other.folder_);
        folderFd_ = std::exchange(other.folderFd_, -1);
        fileFd_ = std::exchange(other.fileFd_, -1);
    }
    return *this;
}

void SaveFolderLock::Close() {
    // Closing the descriptors releases the flocks.
    if (folderFd_ >= 0) ::close(folderFd_);
    if (fileFd_ >= 0) ::close(fileFd_);
    // With both at -1, a second Close, such as the destructor's, does nothing.
    folderFd_ = fileFd_ = -1;
}

SaveFolderLock::~SaveFolderLock() {
    Close();
}

bool RemoveGameFiles(const SaveFolderLock& lock, const std::vector<std::string>& names, std::string* error) {
    for (const std::string& name : names) {
        const std::filesystem::path file = lock.Folder() / name;
        // A folder that happens to bear one of the names is not ours: it stays, with what it holds.
        struct stat st {};
        // lstat looks at a symbolic link itself, so a link to a folder is not taken for a folder:
        // the link is removed and its target stays.
        if (::lstat(file.c_str(), &st) != 0 && errno == ENOENT) continue;
        if (S_ISDIR(st.st_mode)) continue;
        if (::unlink(file.c_str()) == 0 || errno == ENOENT) continue;
        if (error) *error = file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
