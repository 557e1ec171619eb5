/*
 * Follows a toast from ShowMessage until it is hidden again: it appears at once, its animator's
 * show flag falls when the duration ends, and it leaves the screen 0.75 s later. A message asked
 * for meanwhile waits in a queue and is shown when the screen frees, unless it has grown stale by
 * then. Tests move simulated time and read the shown toasts from a journal that Take empties, so
 * each reading covers what came since the last.
 */
#include "framework/toast.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "framework/framework_objects.hpp"
#include "tests/framework/dialog_test_fixture.hpp"

namespace {

using testing_support::FrameworkUiTest;

// One simulated frame, the unit of slack around the moments checked below.
constexpr double kFrame = 1.0 / 60;

class ToastTest : public FrameworkUiTest {
  protected:
    Toast& toast() { return *objects.toast; }
    // A single inactive child counts as hidden; the toast's own object is not looked at.
    bool OnScreen() {
        for (auto* child : toast().gameObject()->children())
            if (!child->activeSelf()) return false;
        return true;
    }
    // Drains the journal, so a second call in a row returns nothing.
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> out;
        for (auto& s : toasts.Take()) out.push_back(s.text);
        return out;
    }
};

TEST_F(ToastTest, StartsHiddenAndShowsAMessageAtOnceForItsDurationPlusTheHiding) {
    EXPECT_EQ(Toast::instance, &toast());
    EXPECT_FALSE(OnScreen());
    const double t0 = engine.time();
    toast().ShowMessage("Not enough coins!", 2);
    EXPECT_TRUE(OnScreen());
    EXPECT_TRUE(toast().isShowing);
    EXPECT_TRUE(toast().anim->GetBool("show"));
    // Stops two frames short of the 2 s and the next step ends two frames past it, so the change
    // is caught without depending on its exact frame.
    Seconds(2 - 2 * kFrame);
    EXPECT_TRUE(toast().anim->GetBool("show"));
    Seconds(4 * kFrame);
    EXPECT_FALSE(toast().anim->GetBool("show"));  // hiding now, still counted as showing
    EXPECT_TRUE(toast().isShowing);
    EXPECT_TRUE(OnScreen());
    // From 2 s and two frames this reaches two frames short of 2.75 s; the last step goes two
    // frames beyond.
    Seconds(0.75 - 4 * kFrame);
    EXPECT_TRUE(OnScreen());
    Seconds(4 * kFrame);
    EXPECT_FALSE(OnScreen());
    EXPECT_FALSE(toast().isShowing);
    const auto shown = toasts.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Not enough coins!");
    EXPECT_DOUBLE_EQ(shown[0].time, t0);
}

// A second 2-second toast asked for `after` seconds into the first: the first holds the screen for
// 2.75 s, and the second is shown then only if it has waited no more than 2 s.
struct FollowCase {
    const char* name;
    double after;
    bool followed;
};

class ToastQueueTest : public ToastTest, public testing::WithParamInterface<FollowCase> {};

TEST_P(ToastQueueTest, ALaterMessageFollowsOnlyIfFreshEnough) {
    const double t0 = engine.time();
    toast().ShowMessage("A", 2);
    Seconds(GetParam().after);
    toast().ShowMessage("B", 2);
    // Brings the time to 2.85 s after the first message whatever the case's delay, just past the
    // moment the screen frees.
    Seconds(2.75 - GetParam().after + 0.1);
    const auto shown = toasts.Take();
    ASSERT_EQ(shown.size(), GetParam().followed ? 2u : 1u);
    if (GetParam().followed) {
        EXPECT_EQ(shown[1].text, "B");
        EXPECT_NEAR(shown[1].time - t0, 2.75, 2 * kFrame);
        EXPECT_TRUE(OnScreen());
    } else {
        EXPECT_FALSE(OnScreen());
        EXPECT_TRUE(toast().queue.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, ToastQueueTest,
                         testing::Values(FollowCase{"AtOnce", 0, false},
                                         FollowCase{"DuringTheFirst", 0.5, false},
                                         FollowCase{"JustFreshEnough", 0.8, true},
                                         FollowCase{"WhileTheFirstHides", 2.2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain test on a parameterised fixture has no parameter, so GetParam must not be called here.
TEST_F(ToastQueueTest, OnlyTheFreshestOfSeveralWaitingMessagesIsShown) {
    toast().ShowMessage("A", 2);
    Seconds(0.3);
    // Asked for at 0.3 s, this is 2.45 s old when the screen frees at 2.75 s; the one asked for at
    // 1.3 s is then 1.45 s old.
    toast().ShowMessage("stale", 2);
    Seconds(1.0);
    toast().ShowMessage("fresh", 2);
    Seconds(2);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"A", "fresh"}));
}

class ToastWidthTest : public ToastTest, public testing::WithParamInterface<std::string> {};

TEST_P(ToastWidthTest, TheBackgroundFollowsTheTextOneFrameLater) {
    auto* text = toast().messageTransform->gameObject()->GetComponent<engine::UIText>();
    const float before = toast().backgroundTransform->size.x;
    const float height = toast().backgroundTransform->size.y;
    toast().ShowMessage(GetParam(), 2);
    EXPECT_EQ(text->text, GetParam());
    EXPECT_EQ(toast().backgroundTransform->size.x, before);
    Frames(1);
    // Headless text is half the font size wide per character; the outline adds to both ends.
    const float expected =
        0.5f * text->fontSize * static_cast<float>(GetParam().size()) + 2 * text->outline + 30;
    // For a two-character text the first term is exactly one font size; an empty text leaves the
    // outline on both ends and the fixed 30.
    EXPECT_FLOAT_EQ(toast().backgroundTransform->size.x, expected);
    EXPECT_FLOAT_EQ(toast().backgroundTransform->size.y, height);
}

// The expected width counts bytes, so a text added here must keep to single-byte characters.
INSTANTIATE_TEST_SUITE_P(Texts, ToastWidthTest,
                         testing::Values("", "OK", "No more parking space!",
                                         "A long message that is wider than any of the game's own texts"));

// Whoever keeps a record hears each toast once, as it appears; the toast keeps none itself.
TEST_F(ToastTest, EachToastIsToldOnceToEveryListener) {
    // Listens beside the fixture's own journal; draining that one must leave this record alone.
    engine::SignalJournal<Toast::Shown> other(Toast::onShown);
    toast().ShowMessage("One", 1);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"One"});
    EXPECT_TRUE(ShownTexts().empty());
    ASSERT_EQ(other.items().size(), 1u);
    EXPECT_EQ(other.items().front().text, "One");
}

TEST_F(ToastTest, BuildingAgainKeepsTheOneToast) {
    EXPECT_EQ(FrameworkObjects::BuildToast(scene()), &toast());
    // A repeated build over the same scene must hand back the objects already there, hence the
    // comparison by pointer.
    const auto again = FrameworkObjects::Build(scene());
    EXPECT_EQ(again.toast, objects.toast);
    EXPECT_EQ(again.dialogController, objects.dialogController);
    EXPECT_EQ(again.overlay, objects.overlay);
    EXPECT_EQ(again.sound, objects.sound);
    EXPECT_EQ(again.music, objects.music);
}

}  // namespace
