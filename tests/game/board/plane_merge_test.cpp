/*
 * Plays the merge of two equal monsters on the home board and checks the board before, during and
 * after the half second it takes. MergePair drops the monster of place 0 on its equal on place 1;
 * from then on the dragged one still holds place 0, and place 1 is kept for the result. The
 * simulated clock must run through that time before the next tier stands there. Several tests act
 * inside the window with a purchase, a drop or a new drag, then let it run out and count the
 * monsters, so that none is lost or doubled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/utils.hpp"
#include "engine/runtime/animator.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;
using Strings = std::vector<std::string>;

class MergeTest : public testing_support::HomeTest {
  protected:
    void SetUp() override {
        StartHome();
        // No new tier to announce, unless a test wants one: the new-monster panel would stop drags.
        Utils::SetUnlockedPlaneLevel(TierCount());
    }

    // Two monsters of `tier` on places 0 and 1, the one of place 0 dropped on place 1.
    void MergePair(int tier) {
        // The tier must be below TierCount(): two monsters of the highest tier swap places instead
        // of merging. Tests that need other monsters put them on places 2 and 3 first.
        Put(0, MonsterOfTier(tier));
        Put(1, MonsterOfTier(tier));
        DragToPlace(0, 1);
    }
};

TEST_F(MergeTest, TwoOfATierBecomeOneOfTheNextOnTheTargetPlace) {
    MergePair(3);
    game::Plane* merging = monster(0);
    ASSERT_NE(merging, nullptr);
    EXPECT_EQ(merging->animator->CurrentStateName(), "Merge");
    EXPECT_FALSE(merging->monsterSprite->enabled());
    EXPECT_EQ(MonsterCount(), 1);  // the partner is gone at once
    // Taking the sounds also empties the list, so a later check hears just what came after it.
    EXPECT_EQ(TakeSounds(), Strings{"Merge"});

    Seconds(game::Plane::kMergeTime);
    EXPECT_EQ(monster(0), nullptr);
    ASSERT_NE(monster(1), nullptr);
    EXPECT_EQ(monster(1)->tier, 4);
    EXPECT_EQ(monster(1)->animator->CurrentStateName(), "MergeDone");
    EXPECT_EQ(MonsterCount(), 1);
    // Experience follows the tier of the pair, not of the result: 1.5 to the power 3 is 3.375, cut
    // to 3.
    EXPECT_EQ(Utils::GetXPPoint(), 3);
    ExpectBoardSound();
    Seconds(1);
    // The pop settles at the standing scale.
    EXPECT_NEAR(monster(1)->transform().localScale.x, game::Plane::kScale, 1e-6);
}

TEST_F(MergeTest, TheFirstMonsterOfATierUnlocksItAndOpensTheNewMonsterPanelInsteadOfTheMergeSound) {
    // With tier 3 as the highest reached, the tier 4 result is new. The unlock and the panel come
    // at the drop, before the result stands on the board, and the open panel must not stop the
    // merge from finishing.
    Utils::SetUnlockedPlaneLevel(3);
    MergePair(3);
    EXPECT_EQ(Utils::GetUnlockedPlaneLevel(), 4);
    EXPECT_TRUE(home().mergePlane->IsShown());
    EXPECT_TRUE(home().IsDialogShowed());
    EXPECT_EQ(TakeSounds(), Strings{"MergeNew"});
    Seconds(0.5);
    EXPECT_EQ(monster(1)->tier, 4);
}

TEST_F(MergeTest, DuringTheGuideAMergeIsRecorded) {
    // Checked first because the record is expected of a merge made while the guide is still
    // running.
    ASSERT_FALSE(Utils::IsGuideDone());
    MergePair(1);
    EXPECT_TRUE(Utils::GetMergedPlane());
}

TEST_F(MergeTest, AMonsterFromAPurchaseOrABoxDoesNotPop) {
    home().OnBuyClick();
    ASSERT_NE(monster(0), nullptr);
    EXPECT_NE(monster(0)->animator->CurrentStateName(), "MergeDone");
}

struct XpCase {
    int tier;
    int experience;
};

class MergeExperienceTest : public MergeTest, public ::testing::WithParamInterface<XpCase> {};

TEST_P(MergeExperienceTest, OnePointFiveToTheTierTruncated) {
    // A tier at or past the end of the table has no next tier to merge into, so the case stops
    // here instead of failing on its points.
    ASSERT_LT(GetParam().tier, TierCount());
    Utils::SetPassLevelPoint(1000);  // far off: the points stay as gathered, no level-up takes them
    MergePair(GetParam().tier);
    EXPECT_EQ(Utils::GetXPPoint(), GetParam().experience);
}

// The fraction is cut, never rounded: tier 5 gives 7.59 and counts 7, tier 8 gives 25.63 and
// counts 25, tier 15 gives 437.89 and counts 437.
INSTANTIATE_TEST_SUITE_P(Tiers, MergeExperienceTest,
                         ::testing::Values(XpCase{1, 1}, XpCase{2, 2}, XpCase{3, 3}, XpCase{4, 5},
                                           XpCase{5, 7}, XpCase{6, 11}, XpCase{7, 17}, XpCase{8, 25},
                                           XpCase{10, 57}, XpCase{15, 437}));

// The half second between the drop and the result: the target place is kept for the result.
TEST_F(MergeTest, APurchaseDuringTheMergeNeverLandsOnTheTarget) {
    MergePair(1);
    ASSERT_TRUE(place(1).IsKeptForMerge());
    // No monster stands on place 1 now, yet it must not count as empty. With place 0 still held by
    // the merging monster, the purchase goes on to place 2.
    EXPECT_FALSE(place(1).IsEmpty());
    home().OnBuyClick();
    EXPECT_EQ(monster(1), nullptr);
    EXPECT_NE(monster(2), nullptr);
    Seconds(0.5);
    EXPECT_EQ(monster(1)->tier, 2);
    EXPECT_FALSE(place(1).IsKeptForMerge());
    ExpectBoardSound();
}

TEST_F(MergeTest, OnAFullBoardThePurchaseDuringTheMergeIsRefused) {
    // Filled before the pair, so that during the merge places 2 and 3 are taken, place 0 holds the
    // merging monster and place 1 is kept.
    Put(2, MonsterOfTier(3));
    Put(3, MonsterOfTier(4));
    MergePair(1);
    const std::string coins = CoinText();
    home().OnBuyClick();
    engine.input().QueueKeyDown(engine::Key::Space);
    Frames(1);
    EXPECT_EQ(TakeToasts(), Strings{"No more parking space!"});
    // A refused purchase must not cost anything.
    EXPECT_EQ(CoinText(), coins);
    Seconds(0.5);
    EXPECT_EQ(monster(1)->tier, 2);
    EXPECT_EQ(box(1), nullptr);
    EXPECT_EQ(MonsterCount(), 3);
    ExpectBoardSound();
}

TEST_F(MergeTest, AMonsterDroppedOnTheKeptPlaceGoesBack) {
    Put(2, MonsterOfTier(1));
    MergePair(1);
    // Drops the merge's own sound, leaving the refused drop to be heard alone below.
    TakeSounds();
    DragToPlace(2, 1);
    EXPECT_NE(monster(2), nullptr);
    EXPECT_EQ(TakeSounds(), Strings{"Unswap"});
    Seconds(0.5);
    EXPECT_EQ(monster(1)->tier, 2);
    EXPECT_EQ(monster(2)->tier, 1);
    EXPECT_EQ(MonsterCount(), 2);
    ExpectBoardSound();
}

TEST_F(MergeTest, AMonsterDroppedOnTheMergingOneGoesBackAndNothingIsLost) {
    Put(2, MonsterOfTier(1));
    MergePair(1);
    // The merging monster still holds place 0; a drop there must neither merge with it nor swap it.
    DragToPlace(2, 0);
    EXPECT_NE(monster(2), nullptr);
    Seconds(0.5);
    EXPECT_EQ(monster(0), nullptr);
    EXPECT_EQ(monster(1)->tier, 2);
    EXPECT_EQ(monster(2)->tier, 1);
    EXPECT_EQ(MonsterCount(), 2);
    ExpectBoardSound();
}

TEST_F(MergeTest, TheMergingMonsterCannotBeDraggedAgain) {
    MergePair(1);
    game::Plane* merging = monster(0);
    // Noted before the press, since the monster has to stay at this very point while the pointer
    // goes on to place 3.
    const engine::Vec3 at = merging->transform().position();
    PressAt(at);
    MoveTo(PlacePoint(3));
    ExpectAt(merging->transform().position(), at);
    Release();
    Seconds(0.5);
    EXPECT_EQ(monster(3), nullptr);
    EXPECT_EQ(monster(1)->tier, 2);
    EXPECT_EQ(MonsterCount(), 1);
}

TEST_F(MergeTest, AFlyingPartnerIsCalledBackFirstAndTheMergeStartsAfterItLands) {
    game::Plane* standing = Put(0, MonsterOfTier(2));
    game::Plane* flyer = Put(1, MonsterOfTier(2));
    flyer->StartFly();
    game::FlyPlane* copy = flyer->flyPlane.get();
    ASSERT_NE(copy, nullptr);
    // The copy is destroyed when it lands, which leaves the raw pointer dangling; the weak handle
    // can still be asked afterwards.
    const engine::Weak<game::FlyPlane> copyHandle = engine::WeakOf(copy);

    DragToPlace(0, 1);
    EXPECT_TRUE(copy->returning);
    EXPECT_EQ(TakeSounds(), Strings{"Return"});
    // Both count as merging from the drop on, although the animation has to wait for the copy.
    EXPECT_TRUE(standing->IsMerging());
    EXPECT_TRUE(flyer->IsMerging());
    Seconds(0.25);
    EXPECT_EQ(monster(1), flyer);  // still waiting for the copy
    // The copy lands between 0.25 and 0.35 seconds after the drop. The merge time starts only
    // then, so another half second is needed for the result.
    Seconds(0.1);
    EXPECT_FALSE(copyHandle);        // landed
    EXPECT_EQ(monster(1), nullptr);  // the merge has begun
    EXPECT_EQ(standing->animator->CurrentStateName(), "Merge");
    Seconds(0.5);
    ASSERT_NE(monster(1), nullptr);
    EXPECT_EQ(monster(1)->tier, 3);
    EXPECT_EQ(MonsterCount(), 1);
    ExpectBoardSound();
}

}  // namespace
