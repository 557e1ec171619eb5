/*
 * Implements the preference store over an in-memory cell map plus one flag that stands for unsaved
 * changes. Every setter goes through Put, which raises the flag only for a real change; the
 * deletions raise it themselves, and Save lowers it.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "engine/storage/prefs_store.hpp"
#include "engine/storage/stored_cell.hpp"

namespace engine {

namespace {

class MemoryPreferenceStore final : public PreferenceStore {
  public:
    int GetInt(const std::string& key, int defaultValue) override {
        return CellAsInt(cells_.Find(key), defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue) override {
        return CellAsFloat(cells_.Find(key), defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        return CellAsString(cells_.Find(key), defaultValue);
    }
    void SetInt(const std::string& key, int value) override { Put(key, std::int64_t{value}); }
    void SetFloat(const std::string& key, float value) override { Put(key, double{value}); }
    void SetString(const std::string& key, const std::string& value) override { Put(key, value); }
    bool HasKey(const std::string& key) override { return cells_.Contains(key); }
    void DeleteKey(const std::string& key) override {
        // Must be asked before the erase; deleting an absent key leaves nothing to save.
        if (cells_.Contains(key)) changed_ = true;
        cells_.Erase(key);
    }
    void DeleteAll() override {
        cells_.Clear();
        // Raised even if the map was already empty.
        changed_ = true;
    }
    bool Save() override {
        changed_ = false;
        return true;
    }
    bool HasUnsavedChanges() const override { return changed_; }

  private:
    void Put(const std::string& key, StoredCell value) {
        const StoredCell* old = cells_.Find(key);
        // Cells compare by type as well as value: integer 1 set over float 1.0 is a change,
        // integer 1 over integer 1 is not.
        if (old && *old == value) return;
        cells_.Put(key, std::move(value));
        changed_ = true;
    }

    CellMap cells_;
    bool changed_ = false;
};

}  // namespace

std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore() {
    return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace engine
