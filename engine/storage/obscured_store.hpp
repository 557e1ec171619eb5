#pragma once
#include <memory>
#include <string>

namespace engine {

// The tamper-resistant store for coins, prices, the boss and timestamps: 32-bit integers and texts
// by key. A value that was edited behind the game's back is never read as the edited value: the
// store on disk finds the damage and says so (found(), platform::SqliteObscuredStore). It has no
// Save() of its own: it is flushed together with the preference store.
class ObscuredStore {
  public:
    virtual ~ObscuredStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
};

// For unit tests: lives in memory only.
std::unique_ptr<ObscuredStore> MakeMemoryObscuredStore();

}  // namespace engine
