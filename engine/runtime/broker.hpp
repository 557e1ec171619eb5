#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/object.hpp"

namespace engine {

// Publish and subscribe by message type. A subscription belongs to a component and ends with it;
// subscribing or unsubscribing inside a delivery takes effect after that delivery.
class Broker {
public:
    template <class Msg>
    unsigned Subscribe(Component* owner, std::function<void(const Msg&)> handler) {
        Sub s;
        s.id = nextId_++;
        s.owner = owner;
        s.life = owner ? owner->lifeline() : nullptr;
        s.fn = [h = std::move(handler)](const void* m) { h(*static_cast<const Msg*>(m)); };
        auto& list = subs_[Key<Msg>()];
        if (depth_ > 0)
            pending_.push_back({Key<Msg>(), std::move(s)});
        else
            list.push_back(std::move(s));
        return nextId_ - 1;
    }

    template <class Msg>
    void Publish(const Msg& msg) {
        auto it = subs_.find(Key<Msg>());
        if (it == subs_.end()) return;
        ++depth_;
        auto& list = it->second;
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Sub& s = list[i];
            if (s.dead || (s.life && !s.life->alive)) continue;
            auto fn = s.fn;  // the handler may unsubscribe itself
            fn(&msg);
        }
        if (--depth_ == 0) Settle();
    }

    void Unsubscribe(unsigned id) { Mark([id](const Sub& s) { return s.id == id; }); }
    void UnsubscribeAll(const Component* owner) {
        Mark([owner](const Sub& s) { return s.owner == owner; });
    }
    template <class Msg>
    size_t SubscriberCount() const {
        auto it = subs_.find(Key<Msg>());
        if (it == subs_.end()) return 0;
        return std::count_if(it->second.begin(), it->second.end(),
                             [](const Sub& s) { return !s.dead && (!s.life || s.life->alive); });
    }

private:
    using TypeKey = const void*;
    template <class Msg>
    static TypeKey Key() {
        static const char tag = 0;
        return &tag;
    }
    struct Sub {
        unsigned id = 0;
        const Component* owner = nullptr;
        std::shared_ptr<Lifeline> life;
        std::function<void(const void*)> fn;
        bool dead = false;
    };
    template <class Pred>
    void Mark(Pred pred) {
        for (auto& [k, list] : subs_)
            for (auto& s : list)
                if (pred(s)) s.dead = true;
        for (auto& p : pending_)
            if (pred(p.second)) p.second.dead = true;
        if (depth_ == 0) Settle();
    }
    void Settle() {
        for (auto& [k, list] : subs_)
            std::erase_if(list, [](const Sub& s) { return s.dead || (s.life && !s.life->alive); });
        for (auto& [k, s] : pending_)
            if (!s.dead) subs_[k].push_back(std::move(s));
        pending_.clear();
    }

    std::unordered_map<TypeKey, std::vector<Sub>> subs_;
    std::vector<std::pair<TypeKey, Sub>> pending_;
    unsigned nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
