/*
 * Implements the obscured store over an in-memory cell map, without any tamper check of its own.
 * Setters turn values into cells, and getters pass the looked-up cell and the caller's default to
 * shared conversion helpers.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "engine/storage/obscured_store.hpp"
#include "engine/storage/stored_cell.hpp"

namespace engine {

namespace {

class MemoryObscuredStore final : public ObscuredStore {
  public:
    int GetInt(const std::string& key, int defaultValue) override {
        return CellAsInt(cells_.Find(key), defaultValue);
    }
    // A cell holds integers as 64 bits, beside double and text, so the int is widened explicitly.
    void SetInt(const std::string& key, int value) override { cells_.Put(key, std::int64_t{value}); }
    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        return CellAsString(cells_.Find(key), defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override { cells_.Put(key, value); }
    bool HasKey(const std::string& key) override { return cells_.Contains(key); }
    void DeleteKey(const std::string& key) override { cells_.Erase(key); }

  private:
    CellMap cells_;
};

}  // namespace

std::unique_ptr<ObscuredStore> MakeMemoryObscuredStore() {
    return std::make_unique<MemoryObscuredStore>();
}

}  // namespace engine
