/*
 * Drives a TimerText beside a UIText label through simulated seconds and checks the text shown,
 * the isRunning flag and the moment of completion. The fixture's listener writes each completion
 * into the journal with the label's text, so one entry proves both that the event came and what
 * was on screen then. Tests set a time, call Run and then advance the clock; a separate table of
 * cases checks the static Format alone.
 */
#include "framework/timer_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using Names = std::vector<std::string>;

class TimerTextTest : public testing_support::EngineTest {
  protected:
    TimerTextTest() {
        scene().Build([&] {
            engine::GameObject* o = scene().CreateObject("Countdown");
            label = o->AddComponent<engine::UIText>();
            timer = o->AddComponent<TimerText>();
        });
        // Tests count down unless they flip this.
        timer->countUp = false;
        completions = timer->onCountDownComplete.Connect([this] { journal.Add("complete " + label->text); });
    }
    // The text at each whole second from now, the first one at once.
    Names TextEachSecond(int seconds) {
        Names shown{label->text};
        for (int i = 0; i < seconds; ++i) {
            Seconds(1);
            shown.push_back(label->text);
        }
        return shown;
    }

    engine::UIText* label = nullptr;
    TimerText* timer = nullptr;
    engine::ScopedConnection completions;
};

TEST_F(TimerTextTest, ACountdownShowsEachSecondDownToNoughtAndCompletesASecondLater) {
    Frames(1);
    timer->SetTime(3);
    timer->Run();
    // Puts the samples one frame past each whole second since Run, so that a tick due on the
    // second has had a frame to land.
    Frames(1);
    EXPECT_EQ(TextEachSecond(3), (Names{"00:03", "00:02", "00:01", "00:00"}));
    // Nought is held for a full second too, so a run from 3 completes about 4 seconds after Run.
    EXPECT_EQ(journal.lines, Names{});
    EXPECT_TRUE(timer->isRunning);
    Seconds(1);
    EXPECT_EQ(journal.lines, Names{"complete 00:00"});
    EXPECT_FALSE(timer->isRunning);
    Seconds(3);
    EXPECT_EQ(journal.lines.size(), 1u);  // once
}

TEST_F(TimerTextTest, ACountdownStartedAtNoughtOrLessCompletesOnTheNextFrameNeverInsideRun) {
    for (int start : {0, -5}) {
        journal.lines.clear();
        timer->SetTime(start);
        // A negative start is raised to 0 when set, so both starts take the same path from here.
        EXPECT_EQ(timer->timeValue, 0);
        timer->Run();
        // Completion waits for a frame, so the caller of Run finishes first; isRunning is already
        // true meanwhile.
        EXPECT_EQ(journal.lines, Names{}) << start;
        EXPECT_TRUE(timer->isRunning);
        timer->Run();  // already on its way: not twice
        Frames(1);
        EXPECT_EQ(journal.lines, Names{"complete 00:00"}) << start;
        EXPECT_FALSE(timer->isRunning);
    }
}

// A listener that starts the countdown again at once (as the ruby shop does when its time is up)
// gets one completion a frame, never a call of itself from inside Run.
TEST_F(TimerTextTest, AListenerThatRestartsAFinishedCountdownDoesNotRecurse) {
    // Had Run completed inside itself, the listener would be entered again before --depth and
    // deepest would pass 1.
    int depth = 0, deepest = 0, calls = 0;
    engine::ScopedConnection again = timer->onCountDownComplete.Connect([&] {
        ++calls;
        deepest = std::max(deepest, ++depth);
        timer->SetTime(0);
        timer->Run();
        --depth;
    });
    timer->SetTime(0);
    timer->Run();
    EXPECT_EQ(calls, 0);
    Frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(deepest, 1);
}

TEST_F(TimerTextTest, ANewTimeWhileRunningKeepsTheClockGoingFromIt) {
    Frames(1);
    timer->SetTime(300);
    timer->Run();
    Seconds(2);
    timer->SetTime(100);
    timer->Run();  // already running: nothing more, and no second clock
    Seconds(3);
    // 100 less 3 seconds is 97, or 01:37; a second clock would have taken off about twice as much.
    EXPECT_EQ(label->text, "01:37");
}

TEST_F(TimerTextTest, StoppingOrHidingEndsTheClockAndARunStartsOneClockAgain) {
    Frames(1);
    timer->SetTime(10);
    timer->Run();
    Seconds(2.5);
    timer->Stop();
    timer->Run();  // within the same second: one clock, not two
    Seconds(2);
    // 10 loses 2 in the first 2.5 seconds and 2 more after the restart. A stopped clock still
    // ticking beside the new one would show less than 6.
    EXPECT_EQ(label->text, "00:06");

    timer->gameObject()->SetActive(false);
    EXPECT_FALSE(timer->isRunning);
    Seconds(3);
    timer->gameObject()->SetActive(true);
    // Seconds spent hidden are not made up on return.
    EXPECT_EQ(label->text, "00:06");
}

TEST_F(TimerTextTest, ACountUpClimbsAndNeverCompletes) {
    Frames(1);
    timer->countUp = true;
    timer->SetTime(58);
    timer->Run();
    // 58 and 3 cross the minute, so the carry is checked as well.
    Seconds(3);
    EXPECT_EQ(label->text, "01:01");
    EXPECT_EQ(journal.lines, Names{});
}

struct FormatCase {
    int seconds;
    bool hour, minute, second;
    const char* text;
};

// GoogleTest finds this by argument lookup and names a failing case as, say, 3725hm instead of
// dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.seconds << (c.hour ? "h" : "") << (c.minute ? "m" : "") << (c.second ? "s" : "");
}

class TimerTextFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TimerTextFormat, ShowsTheSpanAsTheFlagsSay) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(TimerText::Format(c.seconds, c.hour, c.minute, c.second), c.text);
}

// 3725 is 1 h 2 min 5 s. A part switched off is dropped without rounding the others, and a
// negative span shows as nought.
INSTANTIATE_TEST_SUITE_P(Spans, TimerTextFormat,
                         ::testing::Values(FormatCase{300, false, true, true, "05:00"},
                                           FormatCase{0, false, true, true, "00:00"},
                                           FormatCase{59, false, true, true, "00:59"},
                                           FormatCase{3725, true, true, true, "01:02:05"},
                                           FormatCase{3725, true, true, false, "01:02"},
                                           // Without hours the minutes are the minutes of the hour.
                                           FormatCase{3725, false, true, true, "02:05"},
                                           FormatCase{-3, false, true, true, "00:00"}));

}  // namespace
