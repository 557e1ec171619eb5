#include "game/progression/guide_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "economy/utils.hpp"
#include "engine/runtime/animator.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/ui.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;

class GuideTest : public testing_support::BattleTest {
  protected:
    game::GuideManager& guide() const { return *home().guideManager; }
    std::string Hand() const { return guide().ShownHand(); }

    game::GuideHand& HandNamed(const std::string& name) const {
        engine::Animator* a = name == "buy"     ? guide().buyGuide
                              : name == "merge" ? guide().mergeGuide
                              : name == "start" ? guide().startGuide
                                                : guide().returnGuide;
        return *a->GetComponent<game::GuideHand>();
    }

    engine::Vec2 Screen(engine::Vec3 world) { return engine.camera().WorldToScreen(world); }

    static void ExpectNear(engine::Vec2 have, engine::Vec2 want) {
        EXPECT_NEAR(have.x, want.x, 1) << "x";
        EXPECT_NEAR(have.y, want.y, 1) << "y";
    }

    // The glove, sampled over one whole gesture, never leaves the screen.
    void ExpectGloveOnScreen(const std::string& name) {
        game::GuideHand& hand = HandNamed(name);
        for (float t = 0; t < game::GuideHand::kLoop; t += 0.05f) {
            hand.Sample(t);
            const engine::Rect r = hand.glove->CanvasRect();
            EXPECT_GE(r.x, 0) << name << " at " << t;
            EXPECT_GE(r.y, 0) << name << " at " << t;
            EXPECT_LE(r.x + r.w, 1280) << name << " at " << t;
            EXPECT_LE(r.y + r.h, 720) << name << " at " << t;
        }
    }

    // Runs until the copy of the monster on the place has landed, at most `limit` seconds.
    void UntilLanded(int placeIndex, double limit = 20) {
        for (int i = 0; i < static_cast<int>(limit * 60) && monster(placeIndex)->flying; ++i) Frames(1);
        ASSERT_FALSE(monster(placeIndex)->flying);
    }
};

// A new game from its first frame: each step's hand, when it shows, and when it goes.
TEST_F(GuideTest, ANewGameIsLedThroughBuyingMergingSendingAndCallingBack) {
    Utils::SetUnlockedPlaneLevel(2);  // the merge makes no new tier: its panel has a test of its own
    StartHome();
    Seconds(0.4);
    EXPECT_EQ(Hand(), "");
    Seconds(0.15);
    EXPECT_EQ(Hand(), "buy");

    home().OnBuyClick();
    EXPECT_EQ(Hand(), "buy");  // one bought: the hand stays on the button
    Seconds(1.1);
    EXPECT_EQ(Hand(), "buy");
    home().OnBuyClick();
    EXPECT_EQ(Hand(), "");  // the second purchase hides it at once
    Seconds(0.9);
    EXPECT_EQ(Hand(), "");
    Seconds(0.15);
    EXPECT_EQ(Hand(), "merge");

    DragToPlace(0, 1);
    EXPECT_EQ(Hand(), "");
    EXPECT_TRUE(Utils::GetMergedPlane());
    Seconds(0.9);
    EXPECT_EQ(Hand(), "");
    Seconds(0.15);
    EXPECT_EQ(Hand(), "start");

    Send(1);
    EXPECT_EQ(Hand(), "");
    EXPECT_TRUE(Utils::GetRunnedPlane());
    Seconds(2.85);
    EXPECT_EQ(Hand(), "");
    Seconds(0.2);
    EXPECT_EQ(Hand(), "return");

    Tap(monster(1)->transform().position());
    ASSERT_TRUE(copyOf(1)->returning);
    EXPECT_FALSE(Utils::IsGuideDone());  // not before the copy is home
    UntilLanded(1);
    EXPECT_TRUE(Utils::IsGuideDone());
    EXPECT_EQ(Hand(), "");
    Seconds(5);
    EXPECT_EQ(Hand(), "");

    // Over for good: the next start shows no hand, and the shop opens.
    engine.LoadScene(0);
    Frames(1);
    Seconds(2);
    EXPECT_EQ(Hand(), "");
    home().ShowShopDialog();
    EXPECT_TRUE(home().shop->IsShown());
}

// A routine that wakes while a panel is open looks again every half second, and shows its hand
// at the first look after the panel has closed.
TEST_F(GuideTest, ARoutineWaitsForTheNewMonsterPanelInHalfSecondSteps) {
    StartHome();
    Seconds(1);
    home().OnBuyClick();
    home().OnBuyClick();
    Seconds(1.1);
    ASSERT_EQ(Hand(), "merge");

    DragToPlace(0, 1);  // tier 2 for the first time
    ASSERT_TRUE(home().mergePlane->IsShown());
    const double merged = engine.time();
    Seconds(1.6);  // woke at 1 s, looked again at 1.5 s
    EXPECT_EQ(Hand(), "");
    home().CloseMergePlane();
    Seconds(merged + 1.95 - engine.time());
    EXPECT_EQ(Hand(), "");
    Seconds(0.1);
    EXPECT_EQ(Hand(), "start");
}

// Several routines may wait at once; the last to run decides, so a late one never brings back a
// hand the player has gone past.
TEST_F(GuideTest, TheLastRoutineToRunShowsTheStepTheStoredProgressHasReached) {
    StartHome();
    Utils::SetBuyedPlane(2);
    guide().UpdateAfter(2);
    guide().UpdateAfter(0.5);
    Seconds(0.6);
    EXPECT_EQ(Hand(), "merge");
    Utils::SetMergedPlane();
    Seconds(1.5);
    EXPECT_EQ(Hand(), "start");
}

// Each hand points at what it names, and stays on screen through its whole gesture.
TEST_F(GuideTest, EachHandPointsAtWhatItNames) {
    StartHome();
    Seconds(0.6);
    ASSERT_EQ(Hand(), "buy");
    Frames(1);
    const engine::Rect buy = guide().buyButton->CanvasRect();
    EXPECT_TRUE(buy.Contains(HandNamed("buy").to));
    ExpectGloveOnScreen("buy");

    Put(1, MonsterOfTier(1));
    Put(3, MonsterOfTier(1));
    Utils::SetBuyedPlane(2);
    guide().UpdateAfter(0);
    Frames(2);
    ASSERT_EQ(Hand(), "merge");
    EXPECT_EQ(HandNamed("merge").gesture, game::GuideHand::Gesture::Drag);
    ExpectNear(HandNamed("merge").from, Screen(monster(1)->StandingPoint(&place(1))));
    ExpectNear(HandNamed("merge").to, Screen(monster(3)->StandingPoint(&place(3))));
    ExpectGloveOnScreen("merge");

    Utils::SetMergedPlane();
    guide().UpdateAfter(0);
    Frames(2);
    ASSERT_EQ(Hand(), "start");
    ExpectNear(HandNamed("start").from, Screen(monster(1)->StandingPoint(&place(1))));
    ExpectNear(HandNamed("start").to, Screen(guide().battlePoint));
    ExpectGloveOnScreen("start");
    // Where the start hand lets go is where a monster goes to battle.
    DragTo(3, guide().battlePoint);
    EXPECT_TRUE(monster(3)->flying);

    Utils::SetRunnedPlane();
    guide().UpdateAfter(0);
    Frames(2);
    ASSERT_EQ(Hand(), "return");
    EXPECT_EQ(HandNamed("return").gesture, game::GuideHand::Gesture::Tap);
    ExpectNear(HandNamed("return").to, Screen(monster(3)->StandingPoint(&place(3))));
    ExpectGloveOnScreen("return");
}

// A hand whose target is gone shows the step that brings it back: with no pair to merge, the
// merge hand taps the buy button; with nothing on the road, the return hand drags a monster there.
TEST_F(GuideTest, AHandWithoutItsTargetPointsAtTheStepThatBringsItBack) {
    StartHome();
    Utils::SetBuyedPlane(2);
    guide().UpdateAfter(0);
    Frames(2);
    ASSERT_EQ(Hand(), "merge");
    EXPECT_EQ(HandNamed("merge").gesture, game::GuideHand::Gesture::Tap);
    EXPECT_TRUE(guide().buyButton->CanvasRect().Contains(HandNamed("merge").to));

    Utils::SetMergedPlane();
    Utils::SetRunnedPlane();
    Put(2, MonsterOfTier(1));
    guide().UpdateAfter(0);
    Frames(2);
    ASSERT_EQ(Hand(), "return");
    EXPECT_EQ(HandNamed("return").gesture, game::GuideHand::Gesture::Drag);
    ExpectNear(HandNamed("return").from, Screen(monster(2)->StandingPoint(&place(2))));
}

}  // namespace
