/*
 * Appends usage events to a local file, one JSON object per line, while collection is switched on.
 * Events and user properties are turned into a line and go through WriteLine, which opens the file
 * on demand, flushes each line and reports whether it was written. A failed write closes the
 * stream so that the next line starts afresh, and a file grown past its limit loses its older
 * half.
 */
#include "platform/analytics_file.hpp"

#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/runtime/log.hpp"

namespace platform {
namespace {

// UTC with milliseconds: a log read later, on another machine, must not depend on a time zone.
std::string IsoTime(std::int64_t unixMillis) {
    // Split into whole seconds and the remainder: 1500 becomes second 1 and ".500Z", giving
    // 1970-01-01T00:00:01.500Z.
    const std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(unixMillis % 1000));
    return std::string(text, n) + millis;
}

}  // namespace

// The file path is built from the member, as the parameter has been moved from by then; folder_
// must therefore be declared before file_. Nothing is opened yet.
AnalyticsFile::AnalyticsFile(const engine::DeviceClock& clock, std::filesystem::path folder)
    : clock_(clock), folder_(std::move(folder)), file_(folder_ / kFileName) {}

bool AnalyticsFile::CheckDependencies(std::string* why) {
    // With an error code the check does not throw: a folder that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (std::filesystem::is_directory(folder_, ec)) return true;
    if (why) *why = "there is no folder " + folder_.string() + " to write usage data in";
    return false;
}

void AnalyticsFile::SetCollectionEnabled(bool on) {
    collecting_ = on;
    // Nothing stays open for a player who has said no.
    if (!on && out_.is_open()) out_.close();
}

void AnalyticsFile::SetUserProperty(const std::string& name, const std::string& value) {
    if (!collecting_) return;
    const nlohmann::ordered_json line = {{"time", IsoTime(clock_.NowUnixMillis())},
                                         {"name", "user_property"},
                                         {"parameter", name},
                                         {"value", value}};
    // Without indentation, and with line breaks in values escaped, a record stays on one line.
    // Bytes that are not valid UTF-8 are replaced instead of raising an exception.
    WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// False means the event was not recorded, either because collection is off or because the write
// failed.
bool AnalyticsFile::LogEvent(const std::string& name, const std::string& parameter, int value) {
    if (!collecting_) return false;
    const nlohmann::ordered_json line = {{"time", IsoTime(clock_.NowUnixMillis())},
                                         {"name", name},
                                         {"parameter", parameter},
                                         {"value", value}};
    return WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool AnalyticsFile::WriteLine(const std::string& line) {
    if (!out_.is_open()) {
        // Error flags from an earlier failure would otherwise linger on the stream.
        out_.clear();
        out_.open(file_, std::ios::app | std::ios::binary);
    }
    if (out_.is_open()) {
        out_ << line << '\n';
        // Flushing now makes a full disk show up in the check below, not at some later event.
        out_.flush();
    }
    if (out_.is_open() && out_.good()) {
        failureTold_ = false;
        // After an append the write position is the file's length.
        if (static_cast<std::uintmax_t>(out_.tellp()) > kMostBytes) DropOldestHalf();
        return true;
    }
    // One warning per run of failures; a successful write arms it again.
    if (!failureTold_) {
        engine::Log().warn("Usage data cannot be written to {}; the game plays on without it",
                           file_.string());
        failureTold_ = true;
    }
    out_.close();  // tried afresh with the next event: the disk may have room again
    return false;
}

void AnalyticsFile::DropOldestHalf() {
    // Closed before the file is replaced; WriteLine reopens it for the next line.
    out_.close();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    std::ifstream in(file_, std::ios::binary);
    if (ec || !in) return;
    // From the first whole line of the newer half on.
    in.seekg(static_cast<std::streamoff>(size / 2));
    std::string skipped;
    // The middle usually falls inside a line, so the rest of that line is dropped. In a 1000-byte
    // file with a line covering bytes 480 to 529, reading starts at 500 and copying at 530.
    std::getline(in, skipped);
    const std::filesystem::path made = folder_ / kTempFileName;
    {
        std::ofstream kept(made, std::ios::binary | std::ios::trunc);
        // Inserting an empty buffer sets the stream's fail flag, which would look like a failed
        // write below.
        if (in.peek() != std::char_traits<char>::eof()) kept << in.rdbuf();
        kept.flush();
        if (!kept.good()) {
            std::filesystem::remove(made, ec);
            engine::Log().warn("Usage data in {} cannot be shortened; it grows on", file_.string());
            return;
        }
    }
    // A rename: a game killed meanwhile leaves the whole file, old or new, never half of one.
    std::filesystem::rename(made, file_, ec);
    // If the rename fails, the full file stays in place and just the temporary copy is removed.
    if (ec) std::filesystem::remove(made, ec);
}

}  // namespace platform
