// The game configuration record read from any text: refused with one line naming the file and
// why, or read as exactly the numbers the text holds (a number out of range is refused, never
// wrapped into range).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/game_config.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

using nlohmann::json;

void SameNumber(const json& doc, const char* section, const char* field, std::int64_t read) {
    // Compared as text: the library's own comparison takes a huge unsigned number for a negative one.
    const json& written = doc.at(section).at(field);
    if (written.dump() != std::to_string(read))
        fuzz::Fail(
            "a configuration number reads as written",
            std::string(section) + "." + field + " is " + written.dump() + ", read " + std::to_string(read));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::AsText(data, size));
    std::string error;
    const auto file = ParseGameConfigText(text, "game_config.json", &error);
    if (!file) {
        if (!fuzz::OneLine(error) || error.rfind("game_config.json: ", 0) != 0)
            fuzz::Fail("a refused configuration says why in one line naming the file", error);
        return 0;
    }
    const json doc = json::parse(text);
    SameNumber(doc, "GameConfig", "adPeriod", file->config.adPeriod);
    SameNumber(doc, "GameConfig", "rewardedVideoPeriod", file->config.rewardedVideoPeriod);
    SameNumber(doc, "GameConfig", "rewardedVideoAmount", file->config.rewardedVideoAmount);
    SameNumber(doc, "preferenceCipher", "salt", file->prefsCipher.salt);
    SameNumber(doc, "preferenceCipher", "iterations", file->prefsCipher.iterations);
    for (std::size_t i = 0; i < file->prefsCipher.derivationSalt.size(); ++i) {
        if (doc["preferenceCipher"]["derivationSalt"][i].dump() !=
            std::to_string(file->prefsCipher.derivationSalt[i]))
            fuzz::Fail("a derivation salt byte reads as written", std::to_string(i));
    }
    return 0;
}
