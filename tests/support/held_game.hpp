#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// A headless game that a test holds at points of its script, whatever the machine's speed. Its
// script writes its k-th point as `dump` into a named pipe of its own (HeldGame::Point(folder, k),
// k from 1), where the game waits until the test reads it with Reach(): until then the game
// cannot get past that line.
class HeldGame {
  public:
    static constexpr int kPoints = 8;
    // The pipe of point k (1 to kPoints) of a game whose output goes to `folder`.
    static std::string Point(const std::string& folder, int k);

    // Starts `binary` with `args`, its output (standard output and error) into `folder`/out;
    // `env` holds NAME=VALUE pairs to set.
    HeldGame(const std::string& binary, const std::string& folder, const std::vector<std::string>& args,
             const std::vector<std::string>& env = {});
    // Kills the game if it still runs.
    ~HeldGame();
    HeldGame(const HeldGame&) = delete;
    HeldGame& operator=(const HeldGame&) = delete;

    // Waits until the game has written its next point and returns what it wrote; empty when the
    // game ended first (its output says why).
    std::string Reach();
    // Waits until the game ends and returns its exit status (128 + N when signal N killed it).
    int Wait();
    pid_t pid() const { return pid_; }
    std::string Output() const;

  private:
    std::string folder_;
    std::vector<std::string> env_;
    int next_ = 1;
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace testing_support
