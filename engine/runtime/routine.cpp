/*
 * Runs coroutines frame by frame for the components that own them. Start lists an entry and drives
 * it at once to its first wait; each Tick then drives the live entries in starting order. Drive
 * resumes the innermost awaited routine when Ready allows it. Stopping marks an entry dead, and
 * the outermost Tick erases it.
 */
#include "engine/runtime/routine.hpp"

#include <algorithm>
#include <exception>

#include "engine/runtime/log.hpp"

namespace engine {

// Logging here swallows the exception: the coroutine then reaches its final suspend and counts as
// finished, so a routine awaiting it goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log().error("A routine stopped on an exception: {}", e.what());
    } catch (...) {
        Log().error("A routine stopped on an unknown exception");
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (!e->dead && e->root) e->root.destroy();
}

TaskHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine || !owner || owner->destroyed()) return {};
    auto entry = std::make_unique<Entry>();
    entry->handle = TaskHandle{nextId_++, generation_};
    entry->owner = owner;
    entry->ownerLife = owner->lifeline();
    entry->root = routine.Release();
    entry->root.promise().clock = clock_;
    Entry& e = *entry;
    // Listed before its first step, so that Stop or StopAll called from inside that step finds it.
    entries_.push_back(std::move(entry));
    TaskHandle h = e.handle;
    Drive(e);  // runs up to its first wait, as a started routine should
    return h;
}

bool RoutineScheduler::Ready(Routine::promise_type& p) const {
    if (!p.started || p.childDone) return true;
    const long long frame = clock_->frame;
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::Frame:
            return frame > p.suspendFrame;
        case Routine::Wait::Seconds:
            // The tolerance absorbs rounding in the clock. Waiting 0.5 s from time 2.0 in frame 10
            // sets wakeAt to 2.5, tested from frame 11 on.
            return frame > p.suspendFrame && clock_->time + 1e-9 >= p.wakeAt;
        case Routine::Wait::Until:
            return frame > p.suspendFrame && (!p.until || p.until());
        case Routine::Wait::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::Drive(Entry& e) {
    if (e.dead || e.running) return;
    e.running = true;
    while (!e.dead) {
        // The innermost awaited routine is the one that runs.
        Routine::Handle h = e.root;
        Routine::Handle parent{};
        while (h.promise().wait == Routine::Wait::Child && h.promise().child) {
            parent = h;
            h = h.promise().child;
        }
        auto& p = h.promise();
        if (!Ready(p)) break;
        p.started = true;
        p.childDone = false;
        p.wait = Routine::Wait::None;
        p.until = nullptr;
        h.resume();
        if (e.dead) break;  // stopped from inside its own step
        if (!h.done()) {
            if (p.wait == Routine::Wait::Child) continue;  // start the awaited routine now
            break;
        }
        if (!parent) {
            e.dead = true;
            break;
        }
        // The child rests at its final suspend and must be destroyed by hand; p dangles from here
        // on. The parent resumes in this same loop, without losing a frame.
        parent.promise().child.destroy();
        parent.promise().child = {};
        parent.promise().childDone = true;
    }
    e.running = false;
    if (e.dead && e.root) {
        e.root.destroy();
        e.root = {};
    }
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    // A coroutine must not be destroyed while it executes; Drive frees it once the step returns.
    if (!e.running && e.root) {
        e.root.destroy();
        e.root = {};
    }
}

void RoutineScheduler::Stop(TaskHandle handle) {
    for (auto& e : entries_)
        if (e->handle == handle) Kill(*e);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) Kill(*e);
}

bool RoutineScheduler::IsRunning(TaskHandle handle) const {
    for (auto& e : entries_)
        if (e->handle == handle) return !e->dead;
    return false;
}

size_t RoutineScheduler::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; });
}

void RoutineScheduler::Tick() {
    ++ticking_;
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next tick.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead) continue;
        if (!e.ownerLife->alive) {
            Kill(e);
            continue;
        }
        Drive(e);
    }
    --ticking_;
    // Erasing in a nested tick would shift the indices the outer one is walking.
    if (ticking_ == 0) {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead && !e->running; });
        ++generation_;
    }
}

}  // namespace engine
