#include "engine/runtime/log.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

// Keeps the text of every error line until somebody takes them.
class ErrorMemorySink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level < spdlog::level::err) return;
        if (lines_.size() < 1000) lines_.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

  private:
    std::vector<std::string> lines_;
};

// The console says what its level lets through; the error memory hears every error; attached
// sinks hear everything. The logger lets through what the most demanding of them wants, so that
// quiet lines cost nothing while nobody listens for them.
struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<ErrorMemorySink> errors = std::make_shared<ErrorMemorySink>();
    std::shared_ptr<spdlog::sinks::dist_sink_mt> attached = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    std::atomic<int> attachedCount{0};

    LogState() {
        logger =
            std::make_shared<spdlog::logger>("engine", spdlog::sinks_init_list{console, errors, attached});
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        const char* env = std::getenv("MERGELINGS_LOG");
        console->set_level(env ? spdlog::level::from_str(env) : spdlog::level::info);
        Relevel();
        // A plain spdlog call (a library's) lands in the same place.
        spdlog::set_default_logger(logger);
    }

    void Relevel() {
        const auto wanted =
            attachedCount > 0 ? spdlog::level::trace : std::min(console->level(), spdlog::level::err);
        logger->set_level(wanted);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

spdlog::logger& Log() {
    return *State().logger;
}

std::vector<std::string> TakeLoggedErrors() {
    return State().errors->Take();
}

void SetLogLevel(const std::string& level) {
    LogState& state = State();
    state.console->set_level(spdlog::level::from_str(level));
    state.Relevel();
}

void AttachLogSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    LogState& state = State();
    state.attached->add_sink(std::move(sink));
    ++state.attachedCount;
    state.Relevel();
}

void DetachLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    LogState& state = State();
    state.attached->remove_sink(sink);
    --state.attachedCount;
    state.Relevel();
}

}  // namespace engine
