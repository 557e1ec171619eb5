#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/storage/prefs_store.hpp"
#include "framework/game_config.hpp"

// Typed preferences over the engine's preference store. Once encryption is switched on, every value
// but doubles is stored as AES-encrypted UTF-16 text in Base64, under its key unchanged, with one
// cipher per key derived on first use and kept for the run. A stored value that cannot be decoded
// (damaged Base64, wrong padding, text that does not parse) reads as the caller's default and logs
// one warning naming the key, never the value. Main thread only.
class CPlayerPrefs {
  public:
    // The store everything goes to; not owned. Without one, an in-memory store is used (and a
    // warning logged), so that nothing is written anywhere by accident.
    static void SetStore(engine::PreferenceStore* store);
    static engine::PreferenceStore& Store();

    // The cipher's fixed values (the `salt` mixed into every key's password among them). Without
    // them (nullopt, the start), the shipped game_config.json is read on first need; if that fails,
    // encrypted values can be neither read nor written (errors logged). Setting them drops every
    // cipher built so far.
    static void SetCipherSettings(const std::optional<PrefsCipherSettings>& settings);

    static void useRijndael(bool on);
    static bool IsRijndaelOn() { return _useRijndael; }

    static void SetInt(const std::string& key, int value);
    static void SetBool(const std::string& key, bool value);
    static void SetLong(const std::string& key, std::int64_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static int GetInt(const std::string& key, int defaultValue = 0);
    static bool GetBool(const std::string& key, bool defaultValue);
    static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Doubles are never encrypted: their exact text is stored as it is.
    static void SetDouble(const std::string& key, double value);
    static double GetDouble(const std::string& key, double defaultValue = 0.0);
    static std::string DoubleToString(double value);
    static double StringToDouble(const std::string& text);  // empty or unreadable text gives 0

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();

    // How many key ciphers have been derived in this run (derivation is the costly step).
    static std::size_t DerivationCount();
    // Counts every change made through these calls (each set, delete and a new store): a value
    // read once and kept in memory holds for as long as this count stays the same.
    static std::uint64_t ChangeCount();

  private:
    static bool _useRijndael;
};
