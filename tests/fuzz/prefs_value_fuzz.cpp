// The decoding of stored preference values. The first line of an input says what the rest is:
//   stored KEY   the rest is what the store holds under KEY (Base64 of the cipher text), read
//                back as every type while encryption is on
//   text KEY     the rest is a text stored under KEY with encryption on, which must read back
//                as it was (bad UTF-8 bytes aside) and then as every type
//   plain KEY    the rest is stored as it is under KEY with encryption off, read as every type
//   utf16        the rest is UTF-16LE bytes, which must convert to UTF-8 and back unchanged
//   double       the rest is a text that must read as a double whose exact text reads back the same
// A damaged value may read as the default, never crash or read out of bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/log.hpp"
#include "engine/storage/crypto.hpp"
#include "engine/storage/prefs_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/game_config.hpp"
#include "framework/utf16_text.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

engine::PreferenceStore& Store() {
    static engine::PreferenceStore* store = [] {
        engine::SetLogLevel("off");
        auto* s = engine::MakeMemoryPreferenceStore().release();
        CPlayerPrefs::SetStore(s);
        return s;
    }();
    return *store;
}

// Every key gets its own cipher, kept for the run: dropped now and then, so that a long run of
// made-up keys does not grow without end.
void BoundCiphers() {
    static std::size_t lastDrop = 0;
    if (CPlayerPrefs::DerivationCount() - lastDrop < 256) return;
    lastDrop = CPlayerPrefs::DerivationCount();
    static const auto settings = LoadGameConfigFile(DefaultGameConfigPath());
    CPlayerPrefs::SetCipherSettings(settings ? std::optional(settings->prefsCipher) : std::nullopt);
}

void ReadEveryType(const std::string& key) {
    CPlayerPrefs::GetInt(key, 7);
    CPlayerPrefs::GetBool(key, true);
    CPlayerPrefs::GetLong(key, 7);
    CPlayerPrefs::GetFloat(key, 7.5f);
    CPlayerPrefs::GetString(key, "default");
    CPlayerPrefs::GetDouble(key, 7.5);
}

void StoredText(const std::string& key, std::string_view body) {
    CPlayerPrefs::useRijndael(true);
    Store().SetString(key, std::string(body));
    ReadEveryType(key);
}

void TextRoundTrip(const std::string& key, std::string_view body) {
    CPlayerPrefs::useRijndael(true);
    const std::string text(body);
    CPlayerPrefs::SetString(key, text);
    bool replaced = false;
    Utf8ToUtf16Le(text, &replaced);
    if (!replaced && CPlayerPrefs::GetString(key, "(damaged)") != text)
        fuzz::Fail("a stored text reads back as it was", text);
    ReadEveryType(key);
}

void PlainValue(const std::string& key, std::string_view body) {
    CPlayerPrefs::useRijndael(false);
    Store().SetString(key, std::string(body));
    ReadEveryType(key);
}

void Utf16RoundTrip(std::string_view body) {
    const std::vector<std::uint8_t> bytes(body.begin(), body.end());
    const auto text = Utf16LeToUtf8(bytes);
    if (!text) return;
    bool replaced = false;
    if (Utf8ToUtf16Le(*text, &replaced) != bytes || replaced)
        fuzz::Fail("UTF-16LE bytes convert to UTF-8 and back unchanged", *text);
}

void DoubleRoundTrip(std::string_view body) {
    const double value = CPlayerPrefs::StringToDouble(std::string(body));
    if (!std::isfinite(value)) return;
    const std::string exact = CPlayerPrefs::DoubleToString(value);
    if (CPlayerPrefs::StringToDouble(exact) != value) fuzz::Fail("a double's exact text reads back", exact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Store().DeleteAll();
    BoundCiphers();
    const auto [header, body] = fuzz::SplitHeader(fuzz::AsText(data, size));
    const std::size_t space = header.find(' ');
    const std::string_view mode = header.substr(0, space);
    const std::string key(space == std::string_view::npos ? std::string_view("key")
                                                          : header.substr(space + 1));
    if (mode == "stored") {
        StoredText(key, body);
    } else if (mode == "text") {
        TextRoundTrip(key, body);
    } else if (mode == "plain") {
        PlainValue(key, body);
    } else if (mode == "utf16") {
        Utf16RoundTrip(body);
    } else if (mode == "double") {
        DoubleRoundTrip(body);
    } else {
        // Anything else is a stored value under a fixed key, so plain mutations still reach the
        // Base64 and cipher decoding.
        StoredText("key", fuzz::AsText(data, size));
    }
    return 0;
}
