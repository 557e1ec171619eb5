/*
 * Drives the dialog controller in a headless scene and checks the stack it keeps, its opened and
 * closed signals, the overlay behind the dialogs, the animations and the number of interstitials.
 * A closing dialog leaves the stack at once, while its object usually lives on until the hiding
 * animation ends, so the tests check the stack straight away and the object's life after some
 * simulated time. Frames and Seconds move that time on, and TakeJournal returns the signals since
 * its last call and empties the list.
 */
#include "framework/dialog_controller.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_utils.hpp"
#include "framework/framework_objects.hpp"
#include "framework/ok_dialog.hpp"
#include "framework/yes_no_dialog.hpp"
#include "tests/framework/dialog_test_fixture.hpp"

namespace {

using testing_support::FrameworkUiTest;
using Names = std::vector<std::string>;

constexpr double kSettle = 0.5;  // longer than the show and hide animations

class DialogControllerTest : public FrameworkUiTest {
  protected:
    // An Ok dialog shown and settled in its resting state, the journal cleared.
    OkDialog* OpenFirst() {
        // The stack is empty at this point, so the option that refuses beside another dialog still
        // shows this one. Clearing the journal afterwards removes its "opened", and the tests then
        // see only the signals they cause. The interstitial count is not reset: it stands at 1 on
        // return.
        OkDialog* a = dialogs().ShowOkDialog("A", "first", nullptr, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        Seconds(kSettle);
        TakeJournal();
        return a;
    }
    static std::string State(Dialog* d) { return d->anim->CurrentStateName(); }
};

TEST_F(DialogControllerTest, ShowsAtTheControllersPlaceWithItsAnimationAndTheOverlay) {
    EXPECT_FALSE(OverlayOn());
    OkDialog* a = dialogs().ShowOkDialog("Title", "Body", nullptr, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().position(), (engine::Vec3{640, 360, 0}));
    EXPECT_TRUE(a->IsShowing());
    // No frame has run since the call, so the animation state, the signal, the overlay and the
    // interstitial must all come from the show call itself.
    EXPECT_EQ(State(a), "show");
    EXPECT_EQ(TakeJournal(), Names{"opened"});
    EXPECT_TRUE(OverlayOn());
    EXPECT_EQ(interstitials, 1);
    Seconds(kSettle);
    EXPECT_TRUE(a->IsIdle());
    EXPECT_EQ(StackNames(), Names{"Ok"});
    EXPECT_TRUE(dialogs().IsDialogShowing(DialogType::Ok));
    EXPECT_FALSE(dialogs().IsDialogShowing(DialogType::YesNo));
}

// What each placement does with dialog A open when dialog B comes, and after B closes again.
struct PlacementCase {
    // Also the suffix of the test's name, for which GoogleTest accepts letters, digits and
    // underscores and needs a different one for each case.
    const char* name;
    DialogShow option;
    Names stackWithB;
    // Two separate things: a replaced A is no longer showing, yet its object stays active while
    // the hiding animation plays, which gives true and false in the "Replace" case.
    bool aActive, aShowing;
    Names eventsOnOpen;
    Names stackAfterB;
    Names eventsOnCloseB;
};

class DialogPlacementTest : public DialogControllerTest, public testing::WithParamInterface<PlacementCase> {};

// Runs one scenario for each option: A rests open, B is asked for, then the current dialog is
// closed. The first group of checks runs before any frame passes, so it sees the immediate effect
// of the placement; the wait after it lets a replaced A finish hiding and be destroyed.
TEST_P(DialogPlacementTest, PlacesTheNewDialogAndBringsThePreviousBack) {
    const PlacementCase& c = GetParam();
    OkDialog* a = OpenFirst();
    // Taken while A surely exists. Under REPLACE_CURRENT the plain pointer dangles after the wait
    // below, and this handle is what can still be asked.
    auto aAlive = engine::WeakOf(a);
    YesNoDialog* b = dialogs().ShowYesNoDialog("B", "second", nullptr, nullptr, c.option);

    EXPECT_EQ(StackNames(), c.stackWithB);
    EXPECT_EQ(TakeJournal(), c.eventsOnOpen);
    ASSERT_TRUE(aAlive);
    EXPECT_EQ(a->gameObject()->activeSelf(), c.aActive);
    EXPECT_EQ(a->IsShowing(), c.aShowing);
    EXPECT_TRUE(OverlayOn());
    if (c.option == DialogShow::DONT_SHOW_IF_OTHERS_SHOWING) {
        EXPECT_EQ(b, nullptr);  // refused and destroyed unshown
        EXPECT_EQ(dialogs().current.get(), a);
    } else {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(dialogs().current.get(), b);
    }
    Seconds(kSettle);
    EXPECT_EQ(bool(aAlive), c.option != DialogShow::REPLACE_CURRENT);

    // Closes B, or A itself in the case where B was refused.
    dialogs().CloseCurrentDialog();
    EXPECT_EQ(StackNames(), c.stackAfterB);
    EXPECT_EQ(TakeJournal(), c.eventsOnCloseB);
    EXPECT_EQ(OverlayOn(), !c.stackAfterB.empty());
    // This condition also guards the pointer: the stack is empty after a replacement, so a
    // destroyed A is not touched here.
    if (c.stackAfterB == Names{"Ok"}) {
        // A comes back with its opening animation, shown again and closable.
        EXPECT_TRUE(a->gameObject()->activeSelf());
        EXPECT_TRUE(a->IsShowing());
        EXPECT_EQ(State(a), "show");
        EXPECT_EQ(dialogs().current.get(), a);
    }
}

// The "Stack" case traced: with A open the stack is Ok; B makes it Ok, YesNo, deactivates A and
// raises one "opened". Closing B leaves Ok and raises "opened" again, not "closed", because A is
// shown anew. "closed" comes when the stack runs empty, as in "Replace", where A goes before B is
// put on.
INSTANTIATE_TEST_SUITE_P(
    Options, DialogPlacementTest,
    testing::Values(
        // B refused: closing the top then closes A itself.
        PlacementCase{
            "DontShow", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, {"Ok"}, true, true, {}, {}, {"closed"}},
        // A closes first (overlay off), then B opens (overlay on again).
        PlacementCase{"Replace",
                      DialogShow::REPLACE_CURRENT,
                      {"YesNo"},
                      true,
                      false,
                      {"closed", "opened"},
                      {},
                      {"closed"}},
        PlacementCase{
            "Stack", DialogShow::STACK, {"Ok", "YesNo"}, false, false, {"opened"}, {"Ok"}, {"opened"}},
        // A was never hidden, yet comes back through SHOW_PREVIOUS.
        PlacementCase{"OverCurrent",
                      DialogShow::OVER_CURRENT,
                      {"Ok", "YesNo"},
                      true,
                      true,
                      {"opened"},
                      {"Ok"},
                      {"opened"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogControllerTest, ADialogAboveDrawsAndTakesTapsAboveTheOneBelow) {
    OkDialog* a = OpenFirst();
    YesNoDialog* b = dialogs().ShowYesNoDialog("B", "", nullptr, nullptr, DialogShow::OVER_CURRENT);
    const int orderA = a->GetComponent<engine::Canvas>()->sortingOrder;
    const int orderB = b->GetComponent<engine::Canvas>()->sortingOrder;
    // Together these keep the order overlay, A, B, toast from back to front: the overlay cannot
    // cover a dialog, and a toast stays visible above two dialogs.
    EXPECT_GT(orderB, orderA);
    EXPECT_GT(orderA, FrameworkObjects::kOverlayCanvasOrder);
    EXPECT_LT(orderB, FrameworkObjects::kToastCanvasOrder);
}

TEST_F(DialogControllerTest, BackKeyClosesTheTopOfAStackThenTheOneBelow) {
    OkDialog* a = OpenFirst();
    YesNoDialog* b = dialogs().ShowYesNoDialog("B", "", nullptr, nullptr, DialogShow::STACK);
    Seconds(kSettle);
    TakeJournal();
    // One press is one frame. B must close and A return within it, without A taking the same key
    // press as its own.
    PressBack();  // the hidden A does not hear it
    EXPECT_FALSE(b->IsShowing());
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(StackNames(), Names{"Ok"});
    // A plays its opening animation again on its return; this waits until it rests before the next
    // press.
    Seconds(kSettle);
    PressBack();
    EXPECT_EQ(StackNames(), Names{});
    // Covers both presses: "opened" is A coming back after the first, "closed" is the stack
    // running empty after the second.
    EXPECT_EQ(TakeJournal(), (Names{"opened", "closed"}));
    EXPECT_FALSE(OverlayOn());
}

TEST_F(DialogControllerTest, BackKeyDoesNothingWhenEscapeIsDisabled) {
    OkDialog* a = OpenFirst();
    a->enableEscape = false;
    PressBack();
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(StackNames(), Names{"Ok"});
    EXPECT_TRUE(OverlayOn());
}

TEST_F(DialogControllerTest, BackKeyOverTwoVisibleDialogsClosesBothAndLeavesNoDeadDialogBehind) {
    // Every visible dialog hears the key; the one below closing itself must leave the stack, or it
    // would be brought back after it was destroyed.
    OkDialog* a = OpenFirst();
    // OVER_CURRENT leaves A active below B, unlike STACK, which is why both hear the key here.
    dialogs().ShowYesNoDialog("B", "", nullptr, nullptr, DialogShow::OVER_CURRENT);
    Seconds(kSettle);
    TakeJournal();
    PressBack();
    EXPECT_FALSE(a->IsShowing());
    EXPECT_EQ(StackNames(), Names{});
    EXPECT_FALSE(dialogs().IsDialogShowing());
    EXPECT_FALSE(OverlayOn());
    Seconds(kSettle);
    // The wait lets both hiding animations end; after it no dialog object may be left, and the
    // controller's current must be empty too.
    EXPECT_EQ(scene().FindObjectOfType<Dialog>(true), nullptr);
    EXPECT_FALSE(dialogs().current);
}

TEST_F(DialogControllerTest, ClosingAnimatesOutThenDestroysAndASecondCloseDoesNothing) {
    OkDialog* a = OpenFirst();
    auto alive = engine::WeakOf(a);
    int closedRaised = 0;
    bool goneWhenComplete = false;
    // The scoped connections have to stay named variables: a temporary would disconnect at the end
    // of its statement and the handlers would not be called.
    const engine::ScopedConnection closing = a->onDialogClosed.Connect([&](Dialog*) { ++closedRaised; });
    // Starts as false and turns true only if the signal is raised when the weak handle is already
    // empty, so the check at the end proves both that it was raised and that it came after the
    // destruction.
    const engine::ScopedConnection complete =
        a->onDialogCompleteClosed.Connect([&] { goneWhenComplete = !alive; });
    a->Close();
    a->Close();
    EXPECT_EQ(closedRaised, 1);
    EXPECT_EQ(State(a), "hide");
    EXPECT_EQ(StackNames(), Names{});  // off the stack at once, while it still animates
    const double hiding = a->anim->ClipLength(a->hidingAnimation);
    // With no length for the clip, the two moments around its end below would mean nothing.
    ASSERT_GT(hiding, 0);
    // Stops 0.05 s before the end of the hiding animation; the 0.1 s that follow lead to 0.05 s
    // past it.
    Seconds(hiding - 0.05);
    EXPECT_TRUE(alive);
    Seconds(0.1);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(goneWhenComplete);
}

TEST_F(DialogControllerTest, CloseDuringTheOpeningAnimationDestroysAtOnce) {
    OkDialog* a = dialogs().ShowOkDialog("A", "", nullptr, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    auto alive = engine::WeakOf(a);
    Frames(2);
    // Makes sure the opening animation still runs after two frames, for otherwise the test would
    // exercise an ordinary close.
    ASSERT_EQ(State(a), "show");
    a->Close();
    // No frame has run since Close: there is no hiding animation in this case, and the object is
    // gone when the call returns.
    EXPECT_FALSE(alive);
    EXPECT_FALSE(OverlayOn());
}

// B deactivates A in the middle of its opening animation. When A returns, it must play through to
// its resting state, or it would stay on screen and not answer the back key.
TEST_F(DialogControllerTest, ADialogHiddenDuringItsOpeningAnimationCanStillBeClosedLater) {
    OkDialog* a = dialogs().ShowOkDialog("A", "", nullptr, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Frames(2);  // A still pops in
    dialogs().ShowYesNoDialog("B", "", nullptr, nullptr, DialogShow::STACK);
    Seconds(kSettle);
    dialogs().CloseCurrentDialog();
    ASSERT_TRUE(a->IsShowing());
    Seconds(kSettle);
    PressBack();
    EXPECT_EQ(StackNames(), Names{});
    EXPECT_FALSE(OverlayOn());
}

TEST_F(DialogControllerTest, CloseDialogOnlyClosesTheCurrentOneOfThatKind) {
    OpenFirst();
    // The current dialog is an Ok one, so a request for another kind leaves it alone.
    dialogs().CloseDialog(DialogType::YesNo);
    EXPECT_EQ(StackNames(), Names{"Ok"});
    dialogs().CloseDialog(DialogType::Ok);
    EXPECT_EQ(StackNames(), Names{});
}

TEST_F(DialogControllerTest, EveryShowTriesTheInterstitialUnlessTheDialogOptsOut) {
    OkDialog* a = OpenFirst();
    EXPECT_EQ(interstitials, 1);
    // GetDialog makes the dialog without showing it, which leaves room to change enableAd before
    // the show tries the interstitial.
    Dialog* b = dialogs().GetDialog(DialogType::YesNo);
    b->enableAd = false;
    dialogs().ShowDialog(b, DialogShow::STACK);
    EXPECT_EQ(interstitials, 1);
    Seconds(kSettle);
    dialogs().CloseCurrentDialog();  // A comes back: shown again, so tried again
    EXPECT_TRUE(a->IsShowing());
    // A kept its own enableAd, so its return adds one to the count, from 1 to 2.
    EXPECT_EQ(interstitials, 2);
}

// A warning or a choice is never covered: its own showing tries no interstitial, and while it is on
// screen, neither does any other occasion; once it has closed, they do again.
TEST_F(DialogControllerTest, NoInterstitialComesWithOrOverAWarning) {
    // The last argument gives the dialog its warning role; a yes-no dialog shown without it, as in
    // the other tests, does not ask for this protection.
    YesNoDialog* question = dialogs().ShowYesNoDialog(
        "Quit?", "", nullptr, nullptr, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, DialogRole::Warning);
    Seconds(kSettle);
    EXPECT_EQ(interstitials, 0);
    EXPECT_TRUE(dialogs().IsWarningShowing());
    // The panel lies on top and is no warning itself, so the count can stay at 0 only if warnings
    // lower down are respected too.
    dialogs().ShowOkDialog("Panel", "", nullptr, DialogShow::OVER_CURRENT);
    CUtils::ShowInterstitialAd();
    EXPECT_EQ(interstitials, 0);
    Seconds(kSettle);
    // Closing the panel brings the question back, which is one more showing. It must try no
    // interstitial either, or the count at the end would be above 1.
    dialogs().CloseCurrentDialog();
    question->Close();
    Seconds(kSettle);
    EXPECT_FALSE(dialogs().IsWarningShowing());
    CUtils::ShowInterstitialAd();
    EXPECT_EQ(interstitials, 1);
}

TEST_F(DialogControllerTest, AKindWithoutATemplateIsNotShown) {
    // Empties the error log first, so that the count below covers this test's calls alone.
    engine::TakeLoggedErrors();
    EXPECT_EQ(dialogs().GetDialog(DialogType::RateGame), nullptr);
    dialogs().ShowDialog(static_cast<int>(DialogType::QuitGame));
    dialogs().ShowDialog(static_cast<int>(42));
    EXPECT_FALSE(dialogs().IsDialogShowing());
    // One error for each call: the two kinds without a template, and 42, which goes through the
    // same overload by number.
    EXPECT_EQ(engine::TakeLoggedErrors().size(), 3u);
    EXPECT_EQ(TakeJournal(), Names{});
}

TEST_F(DialogControllerTest, ShowDialogByNumberRefusesWhileAnotherShows) {
    OpenFirst();
    // The overload that takes a number has no placement argument; it acts like
    // DONT_SHOW_IF_OTHERS_SHOWING, and the stack keeps its one entry.
    dialogs().ShowDialog(static_cast<int>(DialogType::Settings));
    EXPECT_EQ(StackNames(), Names{"Ok"});
    Frames(1);
    EXPECT_EQ(scene().FindObjectOfType<Dialog>(true)->dialogType, DialogType::Ok);
}

TEST_F(DialogControllerTest, ASceneChangeTakesTheDialogsAwayAndTurnsTheOverlayOff) {
    // The second scene is built empty, so whatever is found after the load has come over from the
    // first.
    engine.RegisterScene(1, "Other", [](engine::Scene&) {});
    OpenFirst();
    dialogs().ShowYesNoDialog("B", "", nullptr, nullptr, DialogShow::STACK);
    engine.LoadScene(1);
    Frames(1);
    EXPECT_EQ(scene().name(), "Other");
    // The controller outlives the scene while its dialogs do not, so it has to drop its stack
    // entries itself; a leftover entry would point to a destroyed dialog and make the show below
    // refuse.
    EXPECT_EQ(DialogController::instance, objects.dialogController);  // the controller stays
    EXPECT_FALSE(OverlayOn());
    EXPECT_FALSE(dialogs().IsDialogShowing());
    EXPECT_EQ(StackNames(), Names{});
    // The next dialog opens normally in the new scene.
    dialogs().ShowDialog(DialogType::Settings, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_EQ(StackNames(), Names{"Settings"});
    Frames(1);
    EXPECT_TRUE(OverlayOn());
}

}  // namespace
