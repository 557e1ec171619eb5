#include "engine/runtime/log.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdlib>
#include <memory>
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

struct LogState {
    std::shared_ptr<ErrorMemorySink> errors = std::make_shared<ErrorMemorySink>();
    std::shared_ptr<spdlog::logger> logger;
    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("engine", spdlog::sinks_init_list{console, errors});
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        const char* env = std::getenv("MERGELINGS_LOG");
        logger->set_level(env ? spdlog::level::from_str(env) : spdlog::level::info);
        // Plain spdlog calls anywhere in the game land in the same place.
        spdlog::set_default_logger(logger);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

spdlog::logger& Log() { return *State().logger; }

std::vector<std::string> TakeLoggedErrors() { return State().errors->Take(); }

void SetLogLevel(const std::string& level) { State().logger->set_level(spdlog::level::from_str(level)); }

}  // namespace engine
