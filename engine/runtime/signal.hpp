#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/runtime/object.hpp"

namespace engine {

namespace signal_detail {

// What a signal and its connection handles share, so a handle may outlive its signal (and a
// signal destroyed by one of its own receivers finishes its dispatch without reading freed memory).
struct Slots : std::enable_shared_from_this<Slots> {
    struct Entry {
        unsigned id = 0;
        std::shared_ptr<Lifeline> owner;  // none: lives until disconnected or the signal goes
        bool dead = false;
        bool Live() const { return !dead && (!owner || owner->alive); }
    };
    int depth = 0;        // dispatches running now (a receiver may emit again)
    bool closed = false;  // the signal itself is gone
    unsigned nextId = 1;
    // Held only while a signal destroyed during its own dispatch finishes that dispatch.
    std::shared_ptr<Slots> keepAlive;

    virtual ~Slots() = default;
    virtual void Disconnect(unsigned id) = 0;
    virtual bool Connected(unsigned id) const = 0;
};

}  // namespace signal_detail

// A handle to one connection. Copyable and non-owning: dropping it leaves the connection in place;
// Disconnect ends it at once. Safe to use after the signal or the owner is gone.
class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<signal_detail::Slots> slots, unsigned id) : slots_(std::move(slots)), id_(id) {}

    void Disconnect() {
        if (auto s = slots_.lock()) s->Disconnect(id_);
        slots_.reset();
    }
    bool connected() const {
        auto s = slots_.lock();
        return s && s->Connected(id_);
    }

  private:
    std::weak_ptr<signal_detail::Slots> slots_;
    unsigned id_ = 0;
};

// A connection that ends with this handle: for receivers that are not components (a test fixture,
// a dialog listening to itself after its object is destroyed).
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection())) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::exchange(o.c_, Connection());
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { c_.Disconnect(); }

    void Disconnect() { c_.Disconnect(); }
    bool connected() const { return c_.connected(); }

  private:
    Connection c_;
};

// The one way for something to tell others that it happened. A receiver is bound to an owner
// component and ends with it, or ends with an explicit handle. Connections made during a dispatch
// join after it; one ended during a dispatch (disconnected, or its owner destroyed) is not called
// again, and the list itself is tidied after the dispatch. Main thread only.
template <class... Args>
class Signal {
  public:
    using Fn = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        slots_->closed = true;
        slots_->Clear();
        // Destroyed by one of its receivers: the dispatch under way still reads the list, which
        // it lets go when it ends.
        if (slots_->depth > 0) slots_->keepAlive = std::move(slots_);
    }

    // Ends when `owner` is destroyed; a null owner ends with the signal. Disconnect the returned
    // handle to end it sooner.
    Connection Connect(const Component* owner, Fn fn) { return slots_->Add(owner, std::move(fn)); }
    // A member of the owner itself, called as long as the owner lives (virtual calls stay virtual).
    // No owner, nothing to call: no connection.
    template <class T, class C>
    Connection Connect(T* owner, void (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<C, T>,
                      "the owner is a component with that member");
        if (!owner) return Connection();
        return slots_->Add(owner, [owner, method](Args... args) { (owner->*method)(args...); });
    }
    // Ends when the returned handle goes.
    [[nodiscard]] ScopedConnection Connect(Fn fn) {
        return ScopedConnection(slots_->Add(nullptr, std::move(fn)));
    }

    void Emit(Args... args) {
        // A receiver may destroy whatever holds this signal: the list then stays until the
        // outermost dispatch ends (see the destructor), so no share of it is taken per dispatch.
        Slots* s = slots_.get();
        struct Depth {
            Slots& s;
            explicit Depth(Slots& slots) : s(slots) { ++s.depth; }
            ~Depth() {
                if (--s.depth > 0) return;
                if (s.closed) {
                    const std::shared_ptr<signal_detail::Slots> last = std::move(s.keepAlive);
                    return;  // the list goes with `last`; nothing reads it after this
                }
                s.Settle();
            }
        } depth(*s);
        const std::size_t n = s->list.size();
        for (std::size_t i = 0; i < n && !s->closed; ++i) {
            typename Slots::Item& item = s->list[i];
            if (item.entry.Live()) item.fn(args...);
        }
    }

    // Ends every connection (the ones made during a running dispatch too).
    void Clear() { slots_->Clear(); }
    bool empty() const { return size() == 0; }
    // The live connections, joining ones included.
    std::size_t size() const { return slots_->LiveCount(); }

  private:
    struct Slots final : signal_detail::Slots {
        struct Item {
            Entry entry;
            Fn fn;
        };
        std::vector<Item> list;     // never reshaped during a dispatch
        std::vector<Item> joining;  // connected during a dispatch

        Connection Add(const Component* owner, Fn fn) {
            Item item{{nextId++, owner ? owner->lifeline() : nullptr}, std::move(fn)};
            const unsigned id = item.entry.id;
            (depth > 0 ? joining : list).push_back(std::move(item));
            if (depth == 0) Prune();
            return Connection(weak_from_this(), id);
        }
        void Disconnect(unsigned id) override {
            if (Item* item = Find(id)) item->entry.dead = true;
            if (depth == 0) Prune();
        }
        bool Connected(unsigned id) const override {
            for (const auto* v : {&list, &joining})
                for (const Item& item : *v)
                    if (item.entry.id == id) return item.entry.Live();
            return false;
        }
        void Clear() {
            for (auto* v : {&list, &joining})
                for (Item& item : *v) item.entry.dead = true;
            if (depth == 0) Prune();
        }
        std::size_t LiveCount() const {
            std::size_t n = 0;
            for (const auto* v : {&list, &joining})
                for (const Item& item : *v) n += item.entry.Live() ? 1 : 0;
            return n;
        }
        void Settle() {
            for (Item& item : joining) list.push_back(std::move(item));
            joining.clear();
            Prune();
        }
        void Prune() {
            std::erase_if(list, [](const Item& item) { return !item.entry.Live(); });
        }
        Item* Find(unsigned id) {
            for (auto* v : {&list, &joining})
                for (Item& item : *v)
                    if (item.entry.id == id) return &item;
            return nullptr;
        }
    };

    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace engine
