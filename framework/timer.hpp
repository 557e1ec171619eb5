#pragma once
#include <functional>

#include "engine/runtime/object.hpp"

// Runs a task once after a delay of game time, on the component it concerns: when that component
// is destroyed or deactivated first, the task never runs.
class Timer {
  public:
    using Task = std::function<void()>;

    // The component most recently given to Schedule.
    static inline engine::Component* behaviour = nullptr;

    // Returns the routine's handle, so that engine code may stop it; the game never does.
    static engine::TaskHandle Schedule(engine::Component* behaviour, float delay, Task task);
};
