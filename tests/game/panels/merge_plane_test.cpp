#include "game/panels/merge_plane.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/utils.hpp"
#include "engine/runtime/animator.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/ui.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;
using Strings = std::vector<std::string>;

class MergePlaneTest : public testing_support::HomeTest {
  protected:
    game::MergePlane& dialog() const { return *home().mergePlane->GetComponent<game::MergePlane>(); }
    static std::string Picture(const engine::UIImage* image) {
        return image && image->sprite ? image->sprite->name : "";
    }
    static std::string Of(int id) { return "Monsters/" + std::to_string(id); }
};

// A merge that reaches a tier for the first time: the two merged monsters, the new one twice
// (the ghost the animation swells from it), its name and tier, and the MergeNew sound.
TEST_F(MergePlaneTest, ANewTierShowsTheTwoMergedMonstersAndTheNewOne) {
    Utils::SetUnlockedPlaneLevel(3);
    StartHome();
    Put(0, MonsterOfTier(3));
    Put(1, MonsterOfTier(3));
    DragToPlace(0, 1);
    ASSERT_TRUE(home().mergePlane->IsShown());
    EXPECT_EQ(TakeSounds(), Strings{"MergeNew"});
    EXPECT_EQ(Picture(dialog().left), Of(MonsterOfTier(3)));
    EXPECT_EQ(Picture(dialog().right), Of(MonsterOfTier(3)));
    EXPECT_EQ(Picture(dialog().center), Of(dialog().mergeMonsterId));
    EXPECT_EQ(Picture(dialog().hide), Picture(dialog().center));
    EXPECT_EQ(dialog().anim->CurrentStateName(), game::MergePlane::kState);
    EXPECT_EQ(dialog().tierText->text, "Tier 4");
    EXPECT_FALSE(dialog().nameText->text.empty());

    // The monster that comes out of the merge is the one the panel shows.
    Seconds(game::Plane::kMergeTime + 0.05);
    ASSERT_NE(monster(1), nullptr);
    EXPECT_EQ(monster(1)->monsterId, dialog().mergeMonsterId);
}

// The animation ends with the new one at full size, the ghost gone, and the new one breathing.
TEST_F(MergePlaneTest, TheAnimationSettlesOnTheNewMonsterBreathing) {
    StartHome();
    home().ShowMergeNewPlane(MonsterOfTier(2), MonsterOfTier(1), MonsterOfTier(1));
    EXPECT_NEAR(dialog().center->transform().localScale.x, 0, 1e-6);  // it pops in, from nothing
    Seconds(game::MergePlane::kClipLength + 0.1);
    EXPECT_EQ(dialog().anim->CurrentStateName(), "Idle");
    EXPECT_NEAR(dialog().center->transform().localScale.x, 1, 0.05);
    EXPECT_EQ(dialog().hide->color.a, 0);
}

// While it shows, the board is the panel's: no drags, and a waiting bonus waits; its close
// button plays the button sound and frees the board.
TEST_F(MergePlaneTest, ItHoldsTheBoardUntilItsCloseButton) {
    StartHome();
    Utils::SetUnlockedPlaneLevel(TierCount());
    Put(0, MonsterOfTier(2));
    home().ShowMergeNewPlane(MonsterOfTier(2), MonsterOfTier(1), MonsterOfTier(1));
    EXPECT_TRUE(home().IsDialogShowed());
    TakeSounds();
    DragToPlace(0, 2);
    EXPECT_NE(monster(0), nullptr);  // stayed where it was

    home().mergePlane->exitButton->onClick.Emit();
    EXPECT_FALSE(home().mergePlane->IsShown());
    EXPECT_EQ(TakeSounds(), Strings{"Click"});
    Seconds(0.5);
    DragToPlace(0, 2);
    EXPECT_EQ(monster(0), nullptr);
    EXPECT_NE(monster(2), nullptr);
}

// Shown again for the next new tier, it shows that merge's monsters and plays its animation anew.
TEST_F(MergePlaneTest, TheNextNewTierReplacesWhatItShowed) {
    StartHome();
    home().ShowMergeNewPlane(MonsterOfTier(2), MonsterOfTier(1), MonsterOfTier(1));
    Seconds(2);
    home().CloseMergePlane();
    Seconds(0.5);
    home().ShowMergeNewPlane(MonsterOfTier(5), MonsterOfTier(4), MonsterOfTier(4));
    EXPECT_EQ(Picture(dialog().left), Of(MonsterOfTier(4)));
    EXPECT_EQ(Picture(dialog().center), Of(MonsterOfTier(5)));
    EXPECT_EQ(dialog().tierText->text, "Tier 5");
    EXPECT_EQ(dialog().anim->CurrentStateName(), game::MergePlane::kState);
    EXPECT_LT(dialog().anim->StateTime(), 0.1f);
}

}  // namespace
