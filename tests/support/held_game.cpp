#include "tests/support/held_game.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "tests/support/run_game.hpp"

namespace testing_support {

namespace {

// How long a game may take to get to its next point before the test gives up on it: a bound for
// a game that is stuck, far beyond any machine's pace, never a pace itself.
constexpr int kStuckMillis = 600'000;

int StatusOf(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace

std::string HeldGame::Point(const std::string& folder, int k) {
    return folder + "/point-" + std::to_string(k);
}

HeldGame::HeldGame(const std::string& binary, const std::string& folder, const std::vector<std::string>& args,
                   const std::vector<std::string>& env)
    : folder_(folder), env_(env) {
    for (int k = 1; k <= kPoints; ++k) {
        ::unlink(Point(folder, k).c_str());
        if (::mkfifo(Point(folder, k).c_str(), 0600) != 0) return;
    }
    std::vector<std::string> words = args;
    pid_ = ::fork();
    if (pid_ == 0) {
        const int out = ::open((folder + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::unsetenv("DISPLAY");
        for (std::string& e : env_) ::putenv(e.data());
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
}

HeldGame::~HeldGame() {
    if (pid_ > 0 && status_ < 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int k = 1; k <= kPoints; ++k) ::unlink(Point(folder_, k).c_str());
}

std::string HeldGame::Reach() {
    if (pid_ <= 0 || status_ >= 0 || next_ > kPoints) return "";
    // Opened without waiting for the game, so that a game that ends first is noticed: until a
    // writer has come and gone, the pipe tells a reader nothing.
    const int fd = ::open(Point(folder_, next_++).c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return "";
    std::string text;
    for (int waited = 0; waited < kStuckMillis;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            waited += 100;
            int raw = 0;
            if (text.empty() && ::waitpid(pid_, &raw, WNOHANG) == pid_) {
                status_ = StatusOf(raw);
                break;
            }
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EAGAIN)
            break;  // the game has written it all and let go
    }
    ::close(fd);
    return text;
}

int HeldGame::Wait() {
    if (pid_ <= 0) return -1;
    if (status_ >= 0) return status_;
    int raw = 0;
    for (int waited = 0; waited < kStuckMillis; waited += 10) {
        if (::waitpid(pid_, &raw, WNOHANG) == pid_) return status_ = StatusOf(raw);
        ::usleep(10'000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &raw, 0);
    return status_ = 128 + SIGKILL;
}

std::string HeldGame::Output() const {
    return ReadText(folder_ + "/out");
}

}  // namespace testing_support
