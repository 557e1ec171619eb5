#pragma once
#include <memory>
#include <string>

namespace engine {

// The engine's key-value preference store: typed values with a default, flushed by Save().
// Values set since the last Save() may be lost if the process dies; Save() makes them durable.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every set since the last Save() durable. Returns false (and logs) when that failed;
    // the values stay in memory and the next Save() tries again.
    virtual bool Save() = 0;
    // Whether anything was set or deleted since the last successful Save().
    virtual bool HasUnsavedChanges() const = 0;
};

// For unit tests: lives in memory only.
std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore();

}  // namespace engine
