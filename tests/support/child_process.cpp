/*
 * Runs steps in a forked child and switches a folder between read-only and writable there. Root
 * needs a mount for that; for other users the permission bits do.
 */
#include "tests/support/child_process.hpp"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace testing_support {

int RunInChild(const std::function<int()>& body) {
    // Text still in the buffers would be copied by the fork and printed by both processes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child failed: %s\n", e.what());
        }
        std::fflush(nullptr);
        // Skips the exit handlers and static destructors inherited from the parent.
        _exit(code);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

bool MakeFolderReadOnly(const std::filesystem::path& folder) {
    if (geteuid() != 0) return chmod(folder.c_str(), 0555) == 0;
    // Root writes through any permission bits; only a read-only mount stops it.
    static bool privateNamespace = false;
    if (!privateNamespace) {
        if (unshare(CLONE_NEWNS) != 0) return false;
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        // Binding the folder onto itself makes it a mount of its own, which can turn read-only
        // without the rest.
        if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
        privateNamespace = true;
    }
    return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool MakeFolderWritable(const std::filesystem::path& folder) {
    if (geteuid() != 0) return chmod(folder.c_str(), 0755) == 0;
    return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0;
}

}  // namespace testing_support
