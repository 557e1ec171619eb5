#pragma once
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace game {

// Things made once per process by key: every session after the first (a restart, the next test)
// finds them ready. Each is made by the first thread that waits for it: the scene that needs it, or
// a worker that was asked to make a batch of them ahead. Whatever `make` gives is kept, nothing
// included, so a key must name everything its result depends on.
template <class T>
class MadeOnce {
  public:
    using Result = std::shared_future<std::optional<T>>;

    Result Get(const std::string& key, std::function<std::optional<T>()> make) {
        std::lock_guard lock(mutex_);
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        Result r = std::async(std::launch::deferred, std::move(make)).share();
        made_.emplace(key, r);
        return r;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, Result> made_;
};

}  // namespace game
