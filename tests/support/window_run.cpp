/*
 * Runs a command on a virtual display by forking a shell that execs the display script, with
 * output going to files in a scratch folder. The child ties its life to the test process before it
 * execs, while the parent waits, reads both files and removes the folder.
 */
#include "tests/support/window_run.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>

namespace testing_support {

std::string WithDisplay() {
    return std::string(MERGELINGS_SOURCE_DIR) + "/scripts/with-display";
}

std::string VirtualDisplayMissing() {
    for (const char* p : {"/usr/bin/Xvfb", "/usr/bin/setpriv"})
        if (!std::filesystem::exists(p)) return std::string(p) + " is needed (scripts/install-deps)";
    return "";
}

GameRun RunOnDisplay(const std::string& command, const std::string& screen) {
    static int counter = 0;
    const std::string dir =
        TempFolder("display-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    const std::string out = dir + "/out", err = dir + "/err";
    // One process from the shell to the command (each exec replaces the one before), so that the
    // parent-death signal set here reaches the command itself.
    const std::string line = "exec env -u DISPLAY '" + WithDisplay() + "' --screen " + screen + " env " +
                             kWindowEnvironment + " " + command;
    const pid_t parent = ::getpid();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(126);  // the test ended before the signal was set
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0) _exit(126);
        dup2(o, STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; 127 is the shell's own code for a command it cannot find.
        // _exit skips the exit handlers inherited from the test process.
        _exit(127);
    }
    GameRun r;
    int raw = 0;
    pid_t ended = -1;
    // A signal can interrupt waitpid with EINTR, so the wait is repeated. After a failed fork
    // there is nothing to wait for, and the status stays at -1.
    if (pid > 0) do
            ended = waitpid(pid, &raw, 0);
        while (ended < 0 && errno == EINTR);
    if (ended == pid && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    r.out = ReadText(out);
    r.err = ReadText(err);
    std::filesystem::remove_all(dir);
    return r;
}

}  // namespace testing_support
