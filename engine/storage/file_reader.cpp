/*
 * Reads a whole regular file into memory through POSIX calls and reports each refusal as a
 * filled-in FileRead. The path is opened first and then examined through its descriptor, so the
 * checks and the reads concern the same file even if the path is replaced meanwhile. The size
 * limit is applied to the reported size and again to the bytes that arrive, and a guard object
 * closes the descriptor on every return.
 */
#include "engine/storage/file_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

FileRead Failed(FileRead::Failure failure, std::string reason) {
    FileRead r;
    r.failure = failure;
    r.reason = std::move(reason);
    return r;
}

// "cannot be read: permission denied" reads better in a sentence than the C library's capitals.
std::string Because(int err) {
    std::string why = std::strerror(err);
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    return "cannot be read: " + why;
}

std::string TooLarge(std::size_t maxBytes) {
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // O_NONBLOCK: a pipe with no writer in the file's place must not hang the game at start.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        const int err = errno;
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist below it:
        // that counts as missing too.
        if (err == ENOENT || err == ENOTDIR) return Failed(FileRead::Failure::Missing, "does not exist");
        return Failed(FileRead::Failure::Unreadable, Because(err));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Failed(FileRead::Failure::Unreadable, Because(errno));
    if (S_ISDIR(st.st_mode)) return Failed(FileRead::Failure::NotAFile, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return Failed(FileRead::Failure::NotAFile, "is not a regular file");
    // The limit itself is allowed: with maxBytes 10, a file of 10 bytes is read and one of 11
    // refused.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return Failed(FileRead::Failure::TooLarge, TooLarge(maxBytes));

    FileRead r;
    // Only a hint that saves reallocations; the loop reads to the end of the file, whatever size
    // was reported.
    r.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before it delivered data, so trying again loses
            // nothing.
            if (errno == EINTR) continue;
            return Failed(FileRead::Failure::Unreadable, Because(errno));
        }
        // The file may grow while it is read.
        if (r.bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return Failed(FileRead::Failure::TooLarge, TooLarge(maxBytes));
        r.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return r;
}

}  // namespace engine
