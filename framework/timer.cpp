/*
 * Waits out the delay in a coroutine started on the target component, then runs the task.
 */
#include "framework/timer.hpp"

#include <utility>

#include "engine/runtime/routine.hpp"

namespace {

// The task is taken by value, so the coroutine keeps it alive across the wait.
engine::Routine RunLater(float delay, Timer::Task task) {
    co_await engine::WaitSeconds{delay};
    if (task) task();
}

}  // namespace

engine::TaskHandle Timer::Schedule(engine::Component* target, float delay, Task task) {
    behaviour = target;
    if (!target) return {};
    return target->StartRoutine(RunLater(delay, std::move(task)));
}
