#pragma once
#include <functional>
#include <utility>
#include <vector>

// A callback with any number of listeners, each removable by the id Add returned. Listeners added
// or removed while it is being raised take effect from the next raise (a removed one is skipped).
template <class... Args>
class Listeners {
  public:
    using Fn = std::function<void(Args...)>;

    unsigned Add(Fn fn) {
        list_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void Remove(unsigned id) {
        std::erase_if(list_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { list_.clear(); }
    bool HasListeners() const { return !list_.empty(); }
    size_t size() const { return list_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = list_;
        for (const Entry& e : snapshot)
            if (Has(e.id) && e.fn) e.fn(args...);
    }

  private:
    struct Entry {
        unsigned id;
        Fn fn;
    };
    bool Has(unsigned id) const {
        for (const Entry& e : list_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> list_;
    unsigned lastId_ = 0;
};
