/*
 * Puts gift boxes on the home board and opens them by a tap or by closing the shop, checking that
 * each gives one monster on its own place. Opening has two stages: the box is first marked opened
 * and plays its animation while still holding the place, then after kReleaseDelay the monster
 * replaces it. Automatic opening adds a three-second wait in front. The tests step simulated time
 * to look between these stages.
 */
#include "game/board/gift_box.hpp"

#include <gtest/gtest.h>

#include "economy/game_configs.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

class GiftBoxTest : public testing_support::HomeTest {
  protected:
    void SetUp() override { StartHome(); }
};

TEST_F(GiftBoxTest, PictureFollowsTheMonsterItHolds) {
    game::GiftBox* three = PutBox(0, 3);
    game::GiftBox* four = PutBox(1, 4);
    EXPECT_EQ(three->spriteRenderer->sprite, three->box1);
    EXPECT_EQ(four->spriteRenderer->sprite, four->box2);
    EXPECT_NE(three->box1, three->box2);
}

TEST_F(GiftBoxTest, TapOpensWithItsAnimationAndTheMonsterTakesThePlaceHalfASecondLater) {
    const int id = MonsterOfTier(2);
    game::GiftBox* b = PutBox(2, id);
    ExpectAt(b->transform().position(), PlacePoint(2));
    EXPECT_FALSE(place(2).IsEmpty());

    Tap(b->transform().position());
    EXPECT_TRUE(b->opened);
    EXPECT_EQ(b->animator->CurrentStateName(), "Open");
    // Opening, the box still holds its place: a purchase passes it over.
    EXPECT_EQ(board().GetEmptyPlace(), &place(0));
    EXPECT_EQ(box(2), b);
    ExpectBoardSound();

    Seconds(game::GiftBox::kReleaseDelay);
    ASSERT_NE(monster(2), nullptr);
    EXPECT_EQ(monster(2)->monsterId, id);
    EXPECT_EQ(box(2), nullptr);
    EXPECT_TRUE(place(2).lvBackground->gameObject()->activeSelf());
    // A monster out of a box must not arrive with the animation that marks a merge.
    EXPECT_NE(monster(2)->animator->CurrentStateName(), "MergeDone");
    ExpectBoardSound();
}

TEST_F(GiftBoxTest, TappedThenTheShopClosesGivesExactlyOneMonster) {
    game::GiftBox* b = PutBox(0, 1);
    Tap(b->transform().position());
    home().CloseShop();  // every box starts its automatic opening
    // Longer than the automatic route of 3 + 0.5 seconds, so a second monster from the timer would
    // have appeared by now.
    Seconds(5);
    EXPECT_EQ(MonsterCount(), 1);
    ExpectBoardSound();
}

TEST_F(GiftBoxTest, AutomaticOpeningWaitsThreeSecondsThenHalfASecond) {
    PutBox(1, 1)->StartAutoOpen();
    PutBox(3, 1);  // not asked to open: it waits for a tap or the shop
    // The box is still shut at 2.9 s, opened but present at 3.1 s, and replaced by its monster at
    // 3.6 s.
    Seconds(2.9);
    EXPECT_FALSE(box(1)->opened);
    Seconds(0.2);
    ASSERT_NE(box(1), nullptr);
    EXPECT_TRUE(box(1)->opened);
    Seconds(0.5);
    EXPECT_NE(monster(1), nullptr);
    EXPECT_NE(box(3), nullptr);
    EXPECT_FALSE(box(3)->opened);
}

TEST_F(GiftBoxTest, ClosingTheShopOpensEveryBoxAlreadyOnTheBoard) {
    PutBox(0, 1);
    PutBox(3, 1);
    home().CloseShop();
    Seconds(3.6);
    EXPECT_NE(monster(0), nullptr);
    EXPECT_NE(monster(3), nullptr);
    EXPECT_EQ(MonsterCount(), 2);
}

TEST_F(GiftBoxTest, SpaceKeyPutsABoxOnTheFirstFreePlaceAndNothingOnAFullBoard) {
    Put(0, 1);
    engine.input().QueueKeyDown(engine::Key::Space);
    Frames(1);
    ASSERT_NE(box(1), nullptr);
    // Monster 1, or tier 1's first when the tables have no monster 1.
    EXPECT_EQ(box(1)->planeIndex,
              GameConfigs::intance->monsterIdToMonsterData.count(1) ? 1 : MonsterOfTier(1));
    EXPECT_FALSE(box(1)->opened);
    // With the box on place 1, these two fill the last of the four places. MonsterCount leaves
    // boxes out, hence three.
    Put(2, 1);
    Put(3, 1);
    engine.input().QueueKeyDown(engine::Key::Space);
    Frames(1);
    EXPECT_EQ(MonsterCount(), 3);
    ExpectBoardSound();
}

}  // namespace
