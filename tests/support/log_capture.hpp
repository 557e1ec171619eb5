#pragma once
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Keeps every line of the engine log in memory for the life of the object, so that a test can
// assert what was logged (and what was not).
class LogCapture {
  public:
    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    int Count(spdlog::level::level_enum level) const;
    // Every captured line, one a line.
    std::string Text() const;
    void Clear();

  private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace testing_support
