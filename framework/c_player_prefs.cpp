/*
 * Reads and writes typed preferences through one installed store, either in the store's own types
 * or, while _useRijndael is set, as encrypted text. An encrypted write turns the value into text,
 * then UTF-16LE, then cipher bytes, then Base64; a read walks the same path backwards and gives
 * the default where a step fails. All calls share one State holding the store, the cipher
 * settings, a cipher per key and the keys already warned about. State has no lock, so calls must
 * not overlap between threads.
 */
#include "framework/c_player_prefs.hpp"

#include <charconv>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "engine/runtime/log.hpp"
#include "engine/storage/crypto.hpp"
#include "framework/utf16_text.hpp"

namespace crypto = engine::crypto;

// Shared by all callers; values go to the store in its own types until useRijndael(true).
bool CPlayerPrefs::_useRijndael = false;

namespace {

struct State {
    // Not owned: an installed store must outlive its use here, or be replaced through SetStore
    // first.
    engine::PreferenceStore* store = nullptr;
    std::unique_ptr<engine::PreferenceStore> fallbackStore;
    std::optional<PrefsCipherSettings> settings;
    bool settingsFailed = false;  // the shipped file was tried and is unusable
    // Keyed by preference name and valid only for the current settings, so SetCipherSettings
    // empties it.
    std::unordered_map<std::string, crypto::Aes256Cbc> ciphers;
    std::unordered_set<std::string> warnedKeys;  // one warning per damaged key until it is rewritten
    std::size_t derivations = 0;
    std::uint64_t changes = 0;  // see CPlayerPrefs::ChangeCount
};

// Never destroyed: the ciphers must not be freed after the crypto library's own exit clean-up.
State& S() {
    static State* state = new State;
    return *state;
}

// Accepts the text only if the whole of it is one number that fits T: for int, "12" gives 12,
// while "12a", "1.5", " 12" and "5000000000" give nullopt.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// General format with at most 7 significant digits.
std::string FloatText(float value) {
    // Seven digits can change a value: 16777216 becomes "1.677722e+07", which reads back as
    // 16777220.
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

void WarnDamaged(const std::string& key, const char* what) {
    // The insert succeeds only for a key not yet in the set, so a value read every frame logs
    // once.
    if (S().warnedKeys.insert(key).second) {
        engine::Log().warn("preferences: the value under \"{}\" {}; using the default", key, what);
    }
}

// Loads the settings on first need. The returned pointer leads into State and is good until the
// next SetCipherSettings.
const PrefsCipherSettings* Settings() {
    State& s = S();
    if (!s.settings && !s.settingsFailed) {
        std::string error;
        if (auto file = LoadGameConfigFile(DefaultGameConfigPath(), &error)) {
            CPlayerPrefs::SetCipherSettings(file->prefsCipher);
        } else {
            // Remembers the failure, so later calls neither read the file again nor repeat the
            // error; SetCipherSettings lifts it.
            s.settingsFailed = true;
            engine::Log().error("preferences: no cipher settings ({}); encrypted values cannot be used",
                                error);
        }
    }
    return s.settings ? &*s.settings : nullptr;
}

// The cipher of one key, derived on first use: the password is the MD5 of the key followed by the
// salt; the derived stream gives the AES key, then the IV.
crypto::Aes256Cbc* CipherFor(const std::string& key) {
    State& s = S();
    if (auto it = s.ciphers.find(key); it != s.ciphers.end()) return &it->second;
    const PrefsCipherSettings* settings = Settings();
    if (settings == nullptr) return nullptr;
    // With key "gold" and salt 5 the MD5 input is "gold5", and the password is the digest's hex
    // text, not its raw bytes. Changing any part of this makes values already stored unreadable.
    const std::string password = crypto::ToHex(crypto::Md5(key + std::to_string(settings->salt)));
    // 48 bytes cover both parts: the first 32 are the AES-256 key, the following 16 the IV.
    const crypto::Bytes derived =
        crypto::Pbkdf2HmacSha1(password, settings->derivationSalt, settings->iterations, 48);
    ++s.derivations;
    const auto bytes = std::span<const std::uint8_t>(derived);
    // Map elements keep their address when others are added, so the returned pointer holds until
    // the map is cleared.
    return &s.ciphers.emplace(key, crypto::Aes256Cbc(bytes.first<32>(), bytes.subspan<32, 16>()))
                .first->second;
}

// Encrypts `text` and stores it under `key`; logs and stores nothing when no cipher can be had.
void PutEncrypted(const std::string& key, const std::string& text) {
    try {
        bool replaced = false;
        // Bad bytes are replaced rather than refused, so the text is still stored, though altered.
        const crypto::Bytes plain = Utf8ToUtf16Le(text, &replaced);
        if (replaced)
            engine::Log().warn("preferences: the text for \"{}\" was not valid UTF-8; bad bytes replaced",
                               key);
        crypto::Aes256Cbc* cipher = CipherFor(key);
        if (cipher == nullptr) {
            engine::Log().error("preferences: \"{}\" not stored: no cipher", key);
            return;
        }
        CPlayerPrefs::Store().SetString(key, crypto::Base64Encode(cipher->Encrypt(plain)));
        // Reached only after the new value went to the store, so damage found under this key later
        // is warned about again.
        S().warnedKeys.erase(key);
    } catch (const crypto::CryptoError& e) {
        engine::Log().error("preferences: \"{}\" not stored: {}", key, e.what());
    }
}

// The decrypted text under `key`: nullopt when the key is absent or its value is damaged (warned).
std::optional<std::string> GetDecrypted(const std::string& key) {
    engine::PreferenceStore& store = CPlayerPrefs::Store();
    // An absent key is normal and must not warn, so it is told apart from a damaged value before
    // any decoding or key derivation.
    if (!store.HasKey(key)) return std::nullopt;
    try {
        const auto cipherText = crypto::Base64Decode(store.GetString(key, ""));
        if (!cipherText) {
            WarnDamaged(key, "is not valid Base64");
            return std::nullopt;
        }
        crypto::Aes256Cbc* cipher = CipherFor(key);
        if (cipher == nullptr) return std::nullopt;  // already logged as an error
        const auto plain = cipher->Decrypt(*cipherText);
        // Failed decryption and bytes that are not valid UTF-16 both end as an empty optional and
        // share one warning.
        std::optional<std::string> text = plain ? Utf16LeToUtf8(*plain) : std::nullopt;
        if (!text) WarnDamaged(key, "does not decrypt");
        return text;
    } catch (const crypto::CryptoError& e) {
        engine::Log().error("preferences: \"{}\" not read: {}", key, e.what());
        return std::nullopt;
    }
}

// A number stored as encrypted text: the default when absent, the default with a warning when
// damaged or not a number of the wanted kind.
template <typename T>
T GetEncryptedNumber(const std::string& key, T defaultValue) {
    const auto text = GetDecrypted(key);
    if (!text) return defaultValue;
    const auto value = ParseNumber<T>(*text);
    if (!value) {
        // Also reached when the value was written as another type: a float stored as "1.5" gives
        // the default when read as int, while 2.0, stored as "2", reads as 2.
        WarnDamaged(key, "does not parse as a number of the asked type");
        return defaultValue;
    }
    return *value;
}

}  // namespace

// nullptr returns to the memory store. Ciphers stay, since they depend on the key and the
// settings, not on the store.
void CPlayerPrefs::SetStore(engine::PreferenceStore* store) {
    ++S().changes;  // another store holds other values
    S().store = store;
    S().warnedKeys.clear();  // warnings are about one store's values
}

engine::PreferenceStore& CPlayerPrefs::Store() {
    State& s = S();
    if (s.store != nullptr) return *s.store;
    // Made once and kept, so its values are still there if an installed store is later removed.
    if (!s.fallbackStore) {
        engine::Log().warn("preferences: no store installed; values are kept in memory only");
        s.fallbackStore = engine::MakeMemoryPreferenceStore();
    }
    return *s.fallbackStore;
}

// With nullopt, the next encrypted access that needs a cipher loads the shipped file again.
void CPlayerPrefs::SetCipherSettings(const std::optional<PrefsCipherSettings>& settings) {
    State& s = S();
    s.settings = settings;
    s.settingsFailed = false;
    // These were derived from the old settings and would encrypt and decrypt with the wrong keys.
    s.ciphers.clear();
}

// Affects later calls only; values already stored are not converted to the other form.
void CPlayerPrefs::useRijndael(bool on) {
    _useRijndael = on;
}

// Counts real derivations over the whole run: cache hits add nothing, and clearing the ciphers
// does not reset it.
std::size_t CPlayerPrefs::DerivationCount() {
    return S().derivations;
}

// Grows with each set, delete or store change, even if the value stays the same or could not be
// stored, so an unchanged count means no such call was made.
std::uint64_t CPlayerPrefs::ChangeCount() {
    return S().changes;
}

void CPlayerPrefs::SetInt(const std::string& key, int value) {
    ++S().changes;
    if (_useRijndael) return PutEncrypted(key, std::to_string(value));
    Store().SetInt(key, value);
}

void CPlayerPrefs::SetBool(const std::string& key, bool value) {
    // SetInt counts the change, so counting here too would add two for one write.
    SetInt(key, value ? 1 : 0);
}

void CPlayerPrefs::SetLong(const std::string& key, std::int64_t value) {
    ++S().changes;
    // The engine store has no 64-bit integers: without encryption the decimal text is stored.
    if (_useRijndael) return PutEncrypted(key, std::to_string(value));
    Store().SetString(key, std::to_string(value));
}

void CPlayerPrefs::SetFloat(const std::string& key, float value) {
    ++S().changes;
    if (_useRijndael) return PutEncrypted(key, FloatText(value));
    Store().SetFloat(key, value);
}

void CPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    ++S().changes;
    if (_useRijndael) return PutEncrypted(key, value);
    Store().SetString(key, value);
}

int CPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    if (_useRijndael) return GetEncryptedNumber<int>(key, defaultValue);
    return Store().GetInt(key, defaultValue);
}

bool CPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    // Settles absence first, so the 0 passed to GetInt below does not replace the caller's default
    // for a missing key.
    if (!HasKey(key)) return defaultValue;
    if (_useRijndael) {
        const auto text = GetDecrypted(key);
        if (!text) return defaultValue;
        const auto value = ParseNumber<int>(*text);
        if (!value) WarnDamaged(key, "does not parse as a number of the asked type");
        // Only exactly 1 is true: a stored 2 reads as false, not as the default.
        return value ? *value == 1 : defaultValue;
    }
    return Store().GetInt(key, 0) == 1;
}

std::int64_t CPlayerPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
    if (_useRijndael) return GetEncryptedNumber<std::int64_t>(key, defaultValue);
    // Without this check a missing key would read as empty text, fail to parse and be warned about
    // as damaged.
    if (!Store().HasKey(key)) return defaultValue;
    const auto value = ParseNumber<std::int64_t>(Store().GetString(key, ""));
    if (!value) WarnDamaged(key, "does not parse as a number of the asked type");
    return value.value_or(defaultValue);
}

float CPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    // The default goes through its stored text too, so that it reads exactly as a stored value would.
    if (_useRijndael) {
        return GetEncryptedNumber<float>(key,
                                         ParseNumber<float>(FloatText(defaultValue)).value_or(defaultValue));
    }
    return Store().GetFloat(key, defaultValue);
}

std::string CPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    if (_useRijndael) return GetDecrypted(key).value_or(defaultValue);
    return Store().GetString(key, defaultValue);
}

void CPlayerPrefs::SetDouble(const std::string& key, double value) {
    ++S().changes;
    // Doubles skip encryption whatever _useRijndael says, and GetDouble reads them the same way,
    // so switching the flag does not affect them.
    Store().SetString(key, DoubleToString(value));
}

double CPlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
    if (!Store().HasKey(key)) return defaultValue;
    const std::string text = Store().GetString(key, "");
    // A key that is present with empty text counts as zero, not as the default, and brings no
    // warning.
    if (text.empty()) return 0.0;
    const auto value = ParseNumber<double>(text);
    if (!value) WarnDamaged(key, "does not parse as a number of the asked type");
    return value.value_or(defaultValue);
}

std::string CPlayerPrefs::DoubleToString(double value) {
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // 32 are enough.
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back exactly
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

double CPlayerPrefs::StringToDouble(const std::string& text) {
    // Gives 0 without a warning for text that is not wholly a number, such as "1,5" or an empty
    // string.
    return ParseNumber<double>(text).value_or(0.0);
}

bool CPlayerPrefs::HasKey(const std::string& key) {
    // Tells presence only: a damaged value still counts, though reading it gives the default.
    return Store().HasKey(key);
}

void CPlayerPrefs::DeleteKey(const std::string& key) {
    ++S().changes;
    Store().DeleteKey(key);
    // The key's cipher stays cached, so writing the key again needs no new derivation.
    S().warnedKeys.erase(key);
}

void CPlayerPrefs::DeleteAll() {
    ++S().changes;
    Store().DeleteAll();
    S().warnedKeys.clear();
}

bool CPlayerPrefs::Save() {
    // The setters and deletes above do not call this; the caller decides when to save, and gets
    // the store's own result.
    return Store().Save();
}
