#pragma once
#include <cstddef>
#include <deque>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "engine/runtime/signal.hpp"

namespace engine {

// What a signal has told since it was last emptied, oldest first: for whoever keeps a record of
// what happened (a scenario's state dump, a test), so that the game itself keeps none. Only the
// newest `keep` are kept. Listens until it is destroyed.
template <class T>
class SignalJournal {
  public:
    explicit SignalJournal(Signal<const T&>& signal,
                           std::size_t keep = std::numeric_limits<std::size_t>::max())
        : keep_(keep), connection_(signal.Connect([this](const T& item) { Add(item); })) {}
    SignalJournal(const SignalJournal&) = delete;
    SignalJournal& operator=(const SignalJournal&) = delete;

    const std::deque<T>& items() const { return items_; }
    std::vector<T> Take() {
        std::vector<T> out(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()));
        items_.clear();
        return out;
    }
    void Clear() { items_.clear(); }

  private:
    void Add(const T& item) {
        if (keep_ == 0) return;
        if (items_.size() >= keep_) items_.pop_front();
        items_.push_back(item);
    }

    std::size_t keep_;
    std::deque<T> items_;
    ScopedConnection connection_;  // last: it goes first, before the list it fills
};

}  // namespace engine
