#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// One stored value as the save file keeps it: an integer, a floating-point number or a text.
using StoredCell = std::variant<std::int64_t, double, std::string>;

// Typed reads of a cell that may be missing (nullptr) or of another type: both give the default,
// as a key-value store read with a default does.
inline int CellAsInt(const StoredCell* cell, int defaultValue) {
    const auto* v = cell ? std::get_if<std::int64_t>(cell) : nullptr;
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*v);
}

inline float CellAsFloat(const StoredCell* cell, float defaultValue) {
    const auto* v = cell ? std::get_if<double>(cell) : nullptr;
    return v ? static_cast<float>(*v) : defaultValue;
}

inline std::string CellAsString(const StoredCell* cell, const std::string& defaultValue) {
    const auto* v = cell ? std::get_if<std::string>(cell) : nullptr;
    return v ? *v : defaultValue;
}

// A plain in-memory table of cells, for the stores' in-memory twins.
class CellMap {
  public:
    const StoredCell* Find(const std::string& key) const {
        auto it = cells_.find(key);
        return it == cells_.end() ? nullptr : &it->second;
    }
    void Put(const std::string& key, StoredCell value) { cells_.insert_or_assign(key, std::move(value)); }
    bool Contains(const std::string& key) const { return cells_.contains(key); }
    void Erase(const std::string& key) { cells_.erase(key); }
    void Clear() { cells_.clear(); }

  private:
    std::map<std::string, StoredCell, std::less<>> cells_;
};

}  // namespace engine
