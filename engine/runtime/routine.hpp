#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/clock.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/object.hpp"

namespace engine {

// A routine: a coroutine bound to a component, resumed by the engine once per frame after the
// per-frame updates. Write it as a member function (or a free function taking its inputs by value);
// a lambda coroutine's captures die with the lambda, before the routine is done.
//
//     Routine Blink() { while (true) { co_await WaitSeconds(0.5); Toggle(); } }
//     StartRoutine(Blink());
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Seconds, Frame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        bool started = false;
        bool childDone = false;
        double wakeAt = 0;
        long long suspendFrame = 0;
        std::function<bool()> until;
        Handle child;  // owned; a routine awaited by this one
        const GameClock* clock = nullptr;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // `co_await Other();` runs Other to its end before this routine goes on.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            parent.promise().child = child;
            child.promise().clock = parent.promise().clock;
            parent.promise().wait = Wait::Child;
            parent.promise().childDone = false;
            parent.promise().suspendFrame = parent.promise().clock ? parent.promise().clock->frame : 0;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    Handle h_;
};

namespace detail {
inline void SuspendOn(Routine::promise_type& p, Routine::Wait w) {
    p.wait = w;
    p.suspendFrame = p.clock ? p.clock->frame : 0;
}
}  // namespace detail

// Waits this many seconds of game time (at least until the next frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        detail::SuspendOn(p, Routine::Wait::Seconds);
        p.wakeAt = (p.clock ? p.clock->time : 0) + seconds;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::SuspendOn(h.promise(), Routine::Wait::Frame);
    }
    void await_resume() const noexcept {}
};

// Waits until the condition holds; tested once per frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        detail::SuspendOn(h.promise(), Routine::Wait::Until);
        h.promise().until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// Runs the routines of every component. Routines of a component end when it is destroyed or its
// object is deactivated; a routine that ends its own component is finished safely after it yields.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const GameClock* clock) : clock_(clock) {}
    ~RoutineScheduler();

    TaskHandle Start(Component* owner, Routine routine);
    void Stop(TaskHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(TaskHandle handle) const;
    void Tick();
    size_t count() const;

  private:
    struct Entry {
        TaskHandle handle;
        Component* owner;
        std::shared_ptr<Lifeline> ownerLife;
        Routine::Handle root;
        bool running = false;
        bool dead = false;
    };
    void Drive(Entry& e);
    void Kill(Entry& e);
    bool Ready(Routine::promise_type& p) const;

    const GameClock* clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    unsigned nextId_ = 1;
    unsigned generation_ = 1;
    int ticking_ = 0;
};

}  // namespace engine
