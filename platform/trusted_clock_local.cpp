#include "platform/trusted_clock_local.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/runtime/log.hpp"
#include "engine/storage/file_reader.hpp"

namespace platform {

namespace {

// The file is rewritten once the latest reading has moved this far past what it holds, so that a
// clock wound back while the game is closed is caught to within this much.
constexpr std::int64_t kPersistStepMillis = 1000;

}  // namespace

LocalTrustedClock::LocalTrustedClock(const engine::DeviceClock& device, std::filesystem::path folder,
                                     std::function<double()> runSeconds)
    : device_(device), file_(std::move(folder) / kFileName), runSeconds_(std::move(runSeconds)) {
    Load();
    runMillis_ = RunMillis();
    // Time away counts from the latest time seen: whatever the device was wound back by before is
    // used up by the device coming forward again, not added to it.
    correctionMillis_ = std::max<std::int64_t>(0, latestMillis_ - device_.NowUnixMillis());
}

std::int64_t LocalTrustedClock::RunMillis() const {
    if (!runSeconds_) return 0;
    const double seconds = runSeconds_();
    return std::isfinite(seconds) ? std::llround(seconds * 1000.0) : 0;
}

LocalTrustedClock::~LocalTrustedClock() {
    if (latestMillis_ != persistedMillis_) Persist();
}

namespace {

// A whole number of the file within [0, high], or nothing.
std::optional<std::int64_t> Member(const nlohmann::json& doc, const char* name, std::int64_t high) {
    const auto it = doc.find(name);
    if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        return std::nullopt;
    const auto v = it->get<std::int64_t>();
    if (v < 0 || v > high) return std::nullopt;
    return v;
}

}  // namespace

void LocalTrustedClock::Load() {
    const engine::FileRead read = engine::ReadWholeFile(file_, 4096);
    if (read.failure == engine::FileRead::Failure::Missing) return;
    if (read.failure == engine::FileRead::Failure::TooLarge) {
        engine::Log().warn("trusted clock: {} {}; starting from the device clock", file_.string(),
                           read.reason);
        return;
    }
    if (!read.ok()) {
        readFailure_ = file_.string() + " " + read.reason;
        return;
    }
    const auto doc = nlohmann::json::parse(read.bytes, nullptr, false);
    if (doc.is_object()) {
        const auto correction = Member(doc, "correction_ms", kMaxCorrectionMillis);
        const auto latest = Member(doc, "latest_ms", kMaxLatestMillis);
        if (correction && latest) {
            correctionMillis_ = *correction;
            latestMillis_ = persistedMillis_ = *latest;
            return;
        }
    }
    engine::Log().warn("trusted clock: {} is damaged; starting from the device clock", file_.string());
}

void LocalTrustedClock::Persist() {
    // Written beside and renamed over, so that a crash leaves either the old file or the new one.
    const std::filesystem::path temp = file_.parent_path() / kTempFileName;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"correction_ms", correctionMillis_}, {"latest_ms", latestMillis_}}.dump();
        if (!out.flush()) {
            engine::Log().error("trusted clock: cannot write {}", temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        engine::Log().error("trusted clock: cannot write {}: {}", file_.string(), ec.message());
        return;
    }
    persistedMillis_ = latestMillis_;
}

void LocalTrustedClock::SeenAtLeast(std::int64_t unixMillis) {
    if (unixMillis <= latestMillis_ || unixMillis > kMaxLatestMillis) return;
    latestMillis_ = unixMillis;
    correctionMillis_ = std::max<std::int64_t>(0, latestMillis_ - device_.NowUnixMillis());
    Persist();
}

std::int64_t LocalTrustedClock::NowUnixMillis() {
    const std::int64_t device = device_.NowUnixMillis();
    if (runSeconds_) {
        // The run's time since the latest reading is real; a device ahead of that has been moved
        // forward (or the machine slept), and is followed.
        const std::int64_t run = RunMillis();
        const std::int64_t ran = std::max<std::int64_t>(0, run - runMillis_);
        runMillis_ = run;
        latestMillis_ = std::max(device, latestMillis_ + ran);
        correctionMillis_ = latestMillis_ - device;
        if (latestMillis_ - persistedMillis_ >= kPersistStepMillis) Persist();
        return latestMillis_;
    }
    const std::int64_t now = device + correctionMillis_;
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
