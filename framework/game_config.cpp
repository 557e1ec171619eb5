/*
 * Turns the JSON configuration text into a checked GameConfigFile, or into nullopt with one line
 * naming the source and the first problem found. LoadGameConfigFile reads the bytes and hands them
 * to ParseGameConfigText, which parses them and runs Parse over the document. Parse pulls out each
 * value through small typed readers that throw FieldError on a bad one. That exception stays
 * inside: ParseGameConfigText catches it and makes it the error text, so a caller gets a complete
 * record or none.
 */
#include "framework/game_config.hpp"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "engine/storage/file_reader.hpp"

namespace {

using nlohmann::json;

// A field that is absent or malformed; the message names its path in the file.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The top level has an empty path, so "GameConfig" stands alone there, while "GameConfig" and
// "adPeriod" give "GameConfig.adPeriod".
std::string Join(const std::string& path, const char* name) {
    return path.empty() ? name : path + "." + name;
}

// The result refers into the parsed document and is valid only as long as that lives. The contains
// check must come first, because the library's const operator[] may not be used with an absent
// key.
const json& Field(const json& section, const std::string& path, const char* name) {
    if (!section.is_object() || !section.contains(name)) throw FieldError(Join(path, name) + " is missing");
    return section[name];
}

// Both bounds are inclusive. A number written with a fraction, even 30.0, is refused because the
// parser stores it as floating point.
std::int64_t Integer(const json& section, const std::string& path, const char* name, std::int64_t low,
                     std::int64_t high) {
    const json& v = Field(section, path, name);
    if (!v.is_number_integer()) throw FieldError(Join(path, name) + " must be a whole number");
    // A whole number past the signed 64-bit range would wrap round into it (18446744073709551615
    // reads as -1), so it is out of range before it is converted.
    const bool huge =
        v.is_number_unsigned() &&
        v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const auto n = huge ? std::int64_t{0} : v.get<std::int64_t>();
    if (huge || n < low || n > high) {
        throw FieldError(Join(path, name) + " must lie between " + std::to_string(low) + " and " +
                         std::to_string(high));
    }
    return n;
}

// Whole numbers are accepted too, so a fillRate of 1 is as good as 1.0.
double Real(const json& section, const std::string& path, const char* name, double low, double high) {
    const json& v = Field(section, path, name);
    if (!v.is_number()) throw FieldError(Join(path, name) + " must be a number");
    const double n = v.get<double>();
    // Written as a negated "inside" test so that a NaN, which fails every comparison, would be
    // refused as well.
    if (!(n >= low && n <= high)) {
        throw FieldError(Join(path, name) + " must lie between " + json(low).dump() + " and " +
                         json(high).dump());
    }
    return n;
}

std::string Text(const json& section, const std::string& path, const char* name) {
    const json& v = Field(section, path, name);
    if (!v.is_string() || v.get<std::string>().empty())
        throw FieldError(Join(path, name) + " must be a text");
    return v.get<std::string>();
}

// Decodes two digits per byte, in either case: "1aF0" gives 26 and 240. The loop stops at the
// first bad digit, and the length check after it turns that into an error.
std::vector<std::uint8_t> HexBytes(const json& section, const std::string& path, const char* name,
                                   std::size_t minBytes) {
    const std::string hex = Text(section, path, name);
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = nibble(hex[i]);
        const int lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) break;
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    // An odd digit count leaves a last digit unread, and a bad digit leaves fewer bytes than
    // pairs; both fail here, so a partly decoded key is never returned.
    if (hex.size() % 2 != 0 || bytes.size() * 2 != hex.size() || bytes.size() < minBytes) {
        throw FieldError(Join(path, name) + " must be at least " + std::to_string(minBytes) +
                         " bytes in hexadecimal");
    }
    return bytes;
}

constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Fields are checked in the order written, and the first bad one ends the parse. The integer
// bounds passed here fit the target types, so the narrowing casts lose nothing.
GameConfigFile Parse(const json& doc) {
    GameConfigFile out;
    const json& record = Field(doc, "", "GameConfig");
    out.config.adPeriod = static_cast<int>(Integer(record, "GameConfig", "adPeriod", 0, kIntMax));
    out.config.rewardedVideoPeriod =
        static_cast<int>(Integer(record, "GameConfig", "rewardedVideoPeriod", 0, kIntMax));
    out.config.rewardedVideoAmount =
        static_cast<int>(Integer(record, "GameConfig", "rewardedVideoAmount", 0, kIntMax));

    const json& ads = Field(doc, "", "adNetwork");
    out.adNetwork.appKey = Text(ads, "adNetwork", "appKey");
    out.adNetwork.userId = Text(ads, "adNetwork", "userId");

    // The local advert network keeps its defaults in copies of the file made before it had settings.
    if (doc.contains("localAdNetwork")) {
        // Only the section as a whole is optional: once present, it must hold all four fields.
        const json& local = doc["localAdNetwork"];
        out.localAdNetwork.fillRate = Real(local, "localAdNetwork", "fillRate", 0, 1);
        out.localAdNetwork.loadSeconds = Real(local, "localAdNetwork", "loadSeconds", 0, 3600);
        out.localAdNetwork.retrySeconds = Real(local, "localAdNetwork", "retrySeconds", 1, 3600);
        out.localAdNetwork.videoSeconds = Real(local, "localAdNetwork", "videoSeconds", 1, 600);
    }

    const json& cipher = Field(doc, "", "preferenceCipher");
    out.prefsCipher.salt =
        static_cast<std::int32_t>(Integer(cipher, "preferenceCipher", "salt", kIntMin, kIntMax));
    out.prefsCipher.iterations =
        static_cast<int>(Integer(cipher, "preferenceCipher", "iterations", 1, 1'000'000));
    const json& dsalt = Field(cipher, "preferenceCipher", "derivationSalt");
    // The count must match the fixed array exactly, since a shorter list would leave trailing
    // zeros in it.
    if (!dsalt.is_array() || dsalt.size() != out.prefsCipher.derivationSalt.size()) {
        throw FieldError("preferenceCipher.derivationSalt must list exactly 13 bytes");
    }
    for (std::size_t i = 0; i < dsalt.size(); ++i) {
        if (!dsalt[i].is_number_integer() || dsalt[i].get<std::int64_t>() < 0 ||
            dsalt[i].get<std::int64_t>() > 255) {
            throw FieldError("preferenceCipher.derivationSalt must list bytes from 0 to 255");
        }
        out.prefsCipher.derivationSalt[i] = static_cast<std::uint8_t>(dsalt[i].get<int>());
    }

    out.obscuredMacKey = HexBytes(Field(doc, "", "obscuredStore"), "obscuredStore", "macKey", 16);
    return out;
}

}  // namespace

std::filesystem::path DefaultGameConfigPath() {
    return std::filesystem::path(MERGELINGS_DATA_DIR) / "game_config.json";
}

std::optional<GameConfigFile> LoadGameConfigFile(const std::filesystem::path& file, std::string* error) {
    const engine::FileRead read = engine::ReadWholeFile(file, 1 << 20);
    if (!read.ok()) {
        if (error) *error = file.string() + ": " + read.reason;
        return std::nullopt;
    }
    return ParseGameConfigText(read.bytes, file.string(), error);
}

std::optional<GameConfigFile> ParseGameConfigText(std::string_view text, const std::string& name,
                                                  std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<GameConfigFile> {
        if (error) *error = name + ": " + why;
        return std::nullopt;
    };
    // With exceptions switched off, a syntax error yields a discarded value, tested next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("is not valid JSON");
    try {
        // Only FieldError is caught below, so the readers must check a value's type before
        // converting it; the library's own type errors would escape to the caller.
        return Parse(doc);
    } catch (const FieldError& e) {
        return fail(e.what());
    }
}
