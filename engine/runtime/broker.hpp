#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/signal.hpp"

namespace engine {

// Publish and subscribe by message type: one signal per message type, so a subscription follows
// the signal's rules (it ends with its component or its handle; subscribing or ending one inside a
// delivery takes effect after that delivery).
class Broker {
  public:
    template <class Msg>
    Connection Subscribe(const Component* owner, std::function<void(const Msg&)> handler) {
        return Channel<Msg>().Connect(owner, std::move(handler));
    }

    template <class Msg>
    void Publish(const Msg& msg) {
        auto it = channels_.find(Key<Msg>());
        if (it != channels_.end()) static_cast<Typed<Msg>&>(*it->second).signal.Emit(msg);
    }

    template <class Msg>
    std::size_t SubscriberCount() const {
        auto it = channels_.find(Key<Msg>());
        return it == channels_.end() ? 0 : static_cast<const Typed<Msg>&>(*it->second).signal.size();
    }

  private:
    using TypeKey = const void*;
    template <class Msg>
    static TypeKey Key() {
        static const char tag = 0;
        return &tag;
    }
    struct Untyped {
        virtual ~Untyped() = default;
    };
    template <class Msg>
    struct Typed final : Untyped {
        Signal<const Msg&> signal;
    };
    template <class Msg>
    Signal<const Msg&>& Channel() {
        std::unique_ptr<Untyped>& slot = channels_[Key<Msg>()];
        if (!slot) slot = std::make_unique<Typed<Msg>>();
        return static_cast<Typed<Msg>&>(*slot).signal;
    }

    // A channel, once made, stays for the broker's life: a delivery may be running on it.
    std::unordered_map<TypeKey, std::unique_ptr<Untyped>> channels_;
};

}  // namespace engine
