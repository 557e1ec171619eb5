#include "framework/timer_text.hpp"

#include <algorithm>
#include <cstdio>

void TimerText::Awake() {
    if (!text) text = gameObject()->GetComponent<engine::UIText>();
}

void TimerText::Start() {
    Refresh();
    if (runOnStart) Run();
}

void TimerText::OnDisable() {
    // Disabling ends the clock's routine too; a later Run starts a fresh one.
    isRunning = false;
    clock_ = {};
}

void TimerText::SetTime(int value) {
    timeValue = std::max(value, 0);
    Refresh();
}

void TimerText::AddTime(int value) {
    timeValue += value;
    Refresh();
}

void TimerText::Run() {
    if (isRunning) return;
    isRunning = true;
    // Nothing left: it completes on the next frame, never from inside Run, so that a listener that
    // starts the next countdown at once cannot call itself without end.
    clock_ = StartRoutine(timeValue <= 0 ? CompleteSoon() : Tick());
}

void TimerText::Stop() {
    isRunning = false;
    // The clock's own routine ends here, so that a Run within the same second does not tick twice.
    StopRoutine(clock_);
    clock_ = {};
}

engine::Routine TimerText::Tick() {
    while (isRunning) {
        Refresh();
        co_await engine::WaitSeconds{1};
        if (!isRunning) co_return;
        if (countUp) {
            ++timeValue;
        } else if (timeValue <= 0) {
            // Cleared first, so that a listener may start the next countdown at once.
            isRunning = false;
            clock_ = {};
            onCountDownComplete.Emit();
            co_return;
        } else {
            --timeValue;
        }
    }
}

engine::Routine TimerText::CompleteSoon() {
    co_await engine::WaitFrame{};
    if (!isRunning) co_return;
    isRunning = false;
    clock_ = {};
    onCountDownComplete.Emit();
}

void TimerText::Refresh() {
    if (text) text->text = Format(timeValue, showHour, showMinute, showSecond);
}

std::string TimerText::Format(int seconds, bool showHour, bool showMinute, bool showSecond) {
    const int s = std::max(seconds, 0);
    const int hours = s / 3600, minutes = s / 60 % 60, secs = s % 60;
    char out[32];
    if (showHour && showMinute && showSecond)
        std::snprintf(out, sizeof out, "%02d:%02d:%02d", hours, minutes, secs);
    else if (showHour && showMinute)
        std::snprintf(out, sizeof out, "%02d:%02d", hours, minutes);
    else
        std::snprintf(out, sizeof out, "%02d:%02d", minutes, secs);
    return out;
}
