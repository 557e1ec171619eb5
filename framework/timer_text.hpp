#pragma once
#include <string>

#include "engine/runtime/object.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/ui.hpp"

// A clock drawn as text, ticking once a second: up, or down to 0 and then complete. A countdown
// from t shows t, t - 1, ..., 0 and completes t + 1 seconds after it started; one started at 0
// or less completes on the next frame (never from inside Run). As made it counts up and never
// completes: a countdown says so.
class TimerText : public engine::Component {
  public:
    bool countUp = true;
    bool runOnStart = false;
    int timeValue = 0;  // seconds shown
    bool showHour = false;
    bool showMinute = true;
    bool showSecond = true;
    engine::Signal<> onCountDownComplete;
    bool isRunning = false;
    engine::UIText* text = nullptr;  // taken from the object when not set

    // At least 0, shown at once.
    void SetTime(int value);
    void AddTime(int value);
    // Nothing while running.
    void Run();
    void Stop();

    // "HH:MM:SS" with hours, minutes and seconds; "HH:MM" with hours and minutes; else "MM:SS".
    static std::string Format(int seconds, bool showHour, bool showMinute, bool showSecond);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    engine::Routine Tick();
    engine::Routine CompleteSoon();
    void Refresh();
    engine::TaskHandle clock_{};
};
