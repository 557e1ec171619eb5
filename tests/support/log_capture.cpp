/*
 * Collects engine log lines through a sink that stays attached for the life of the capture object.
 * Appends happen under linesMutex, and the readers work on a copy taken under the same lock, so
 * counting and joining never hold up logging.
 */
#include "tests/support/log_capture.hpp"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

#include "engine/runtime/log.hpp"

namespace testing_support {

struct LogCapture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> lines;
    // base_sink already guards sink_it_ with a protected mutex of its own; this second one is
    // reachable from Lines and Clear, which stand outside the sink.
    std::mutex linesMutex;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(linesMutex);
        lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    engine::AttachLogSink(sink_);
}

LogCapture::~LogCapture() {
    engine::DetachLogSink(sink_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(sink_->linesMutex);
    return sink_->lines;
}

int LogCapture::Count(spdlog::level::level_enum level) const {
    int n = 0;
    for (const Line& line : Lines()) n += line.level == level ? 1 : 0;
    return n;
}

std::string LogCapture::Text() const {
    std::string text;
    for (const Line& line : Lines()) text += line.text + "\n";
    return text;
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->linesMutex);
    sink_->lines.clear();
}

}  // namespace testing_support
