#include "platform/trusted_clock_local.hpp"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// The file is rewritten once the latest reading has moved this far past what it holds, so that a
// clock wound back while the game is closed is caught to within this much.
constexpr std::int64_t kPersistStepMillis = 1000;

}  // namespace

LocalTrustedClock::LocalTrustedClock(const engine::DeviceClock& device, std::filesystem::path folder)
    : device_(device), file_(std::move(folder) / kFileName) {
    Load();
}

LocalTrustedClock::~LocalTrustedClock() {
    if (latestMillis_ != persistedMillis_) Persist();
}

void LocalTrustedClock::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object() && doc.value("correction_ms", nlohmann::json()).is_number_integer() &&
        doc.value("latest_ms", nlohmann::json()).is_number_integer()) {
        correctionMillis_ = doc["correction_ms"].get<std::int64_t>();
        latestMillis_ = persistedMillis_ = doc["latest_ms"].get<std::int64_t>();
        return;
    }
    spdlog::warn("trusted clock: {} is unreadable; starting from the device clock", file_.string());
}

void LocalTrustedClock::Persist() {
    // Written beside and renamed over, so that a crash leaves either the old file or the new one.
    const std::filesystem::path temp = file_.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"correction_ms", correctionMillis_}, {"latest_ms", latestMillis_}}.dump();
        if (!out.flush()) {
            spdlog::error("trusted clock: cannot write {}", temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        spdlog::error("trusted clock: cannot write {}: {}", file_.string(), ec.message());
        return;
    }
    persistedMillis_ = latestMillis_;
}

std::int64_t LocalTrustedClock::NowUnixMillis() {
    const std::int64_t now = device_.NowUnixMillis() + correctionMillis_;
    if (now < latestMillis_) {
        correctionMillis_ += latestMillis_ - now;
        Persist();
        return latestMillis_;
    }
    latestMillis_ = now;
    if (latestMillis_ - persistedMillis_ >= kPersistStepMillis) Persist();
    return latestMillis_;
}

}  // namespace platform
