#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "economy/big_part_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/storage/obscured_store.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/draw_order.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Strings = std::vector<std::string>;

// What stands on place 1 when the monster of place 0 (tier 2) is let go.
enum class Target { Empty, Box, OtherTier, HighestPair };
// Where it is let go.
enum class Spot { Place1, Bin, BoardSide, BattleSide, OwnPlace };

struct ReleaseCase {
    const char* name;
    Target target;
    Spot spot;
    int endsOn;  // the place the dragged monster ends on; -1 when it is gone
    Strings sounds;
    Strings toasts;
    int slots = 2;  // battle slots, all free
};

class ReleaseTest : public testing_support::HomeTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, TheReleasePointDecides) {
    const ReleaseCase& c = GetParam();
    Quorlan::Utils::SetNumOfSlot(c.slots);
    StartHome();
    const bool highest = c.target == Target::HighestPair;
    game::Plane* dragged = Put(0, MonsterOfTier(highest ? TierCount() : 2));
    game::Plane* other = nullptr;
    if (c.target == Target::Box) PutBox(1, 1);
    if (c.target == Target::OtherTier) other = Put(1, MonsterOfTier(3));
    if (highest) other = Put(1, MonsterOfTier(TierCount()));
    const std::string coinsBefore = CoinText();

    engine::Vec3 at;
    switch (c.spot) {
        case Spot::Place1:
            at = PlacePoint(1);
            break;
        case Spot::Bin:
            at = BinPoint();
            break;
        case Spot::BoardSide:
            at = BinPoint() + engine::Vec3(0, 1.2f, 0);
            break;
        case Spot::BattleSide:
            at = BattlePoint();
            break;
        case Spot::OwnPlace:
            at = PlacePoint(0) + engine::Vec3(0.2f, 0, 0);
            break;
    }
    DragTo(0, at);
    Seconds(1);  // a swapped partner has slid home by now

    if (c.endsOn < 0) {
        EXPECT_EQ(MonsterCount(), other ? 1 : 0);
    } else {
        ASSERT_EQ(place(c.endsOn).GetPlane(), dragged);
        ExpectAt(dragged->transform().position(),
                 PlacePoint(c.endsOn) + engine::Vec3(0, dragged->halfHeight, 0));
        EXPECT_EQ(dragged->monsterSprite->sortingOrder, game::draw::kMonster);
    }
    if (other) {
        // A swap: the other monster slides to the dragged one's old place.
        ASSERT_EQ(monster(0), other);
        ExpectAt(other->transform().position(), PlacePoint(0) + engine::Vec3(0, other->halfHeight, 0));
    }
    EXPECT_EQ(box(1) != nullptr, c.target == Target::Box);
    EXPECT_EQ(CoinText() != coinsBefore, c.spot == Spot::Bin);
    EXPECT_EQ(TakeSounds(), c.sounds);
    EXPECT_EQ(TakeToasts(), c.toasts);
    ExpectBoardSound();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseTest,
    ::testing::Values(
        ReleaseCase{"OnAnEmptyPlaceMoves", Target::Empty, Spot::Place1, 1, {}, {}},
        ReleaseCase{"OnAGiftBoxGoesBack", Target::Box, Spot::Place1, 0, {"Unswap"}, {}},
        ReleaseCase{"OnAnotherTierSwaps", Target::OtherTier, Spot::Place1, 1, {}, {}},
        ReleaseCase{"TheHighestTierNeverMergesItSwaps", Target::HighestPair, Spot::Place1, 1, {}, {}},
        ReleaseCase{"InTheBinSells", Target::Empty, Spot::Bin, -1, {"Goal"}, {}},
        ReleaseCase{"ElsewhereOnTheBoardSideGoesBack", Target::Empty, Spot::BoardSide, 0, {}, {}},
        // A monster sent to battle stays on its place while its copy flies.
        ReleaseCase{"OnTheBattleSideFlies", Target::Empty, Spot::BattleSide, 0, {"Start"}, {}},
        ReleaseCase{"OnTheBattleSideWithNoFreeSlotGoesBack",
                    Target::Empty,
                    Spot::BattleSide,
                    0,
                    {},
                    {"All battle slots taken!"},
                    0},
        ReleaseCase{"NearItsOwnPlaceGoesBack", Target::Empty, Spot::OwnPlace, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class PlaneDragTest : public testing_support::HomeTest {
  protected:
    void SetUp() override { StartHome(); }
};

TEST_F(PlaneDragTest, TheDraggedMonsterFollowsThePointerAndDrawsAboveTheOthers) {
    game::Plane* m = Put(0, 1);
    Put(1, 1);
    PressAt(m->transform().position());
    const engine::Vec3 p{1.0f, 1.5f, 0};
    MoveTo(p);
    ExpectAt(m->transform().position(), p);
    EXPECT_EQ(m->monsterSprite->sortingOrder, game::draw::kDragged);
    EXPECT_GT(m->monsterSprite->sortingOrder, monster(1)->monsterSprite->sortingOrder);
    Release();
    EXPECT_EQ(m->monsterSprite->sortingOrder, game::draw::kMonster);
}

TEST_F(PlaneDragTest, ATapOnlyPutsItBack) {
    game::Plane* m = Put(0, 1);
    Tap(m->transform().position());
    EXPECT_EQ(monster(0), m);
    EXPECT_EQ(m->monsterSprite->sortingOrder, game::draw::kMonster);
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(PlaneDragTest, WithAPanelOpenNothingMovesAndNothingIsLeftOffItsPlace) {
    game::Plane* m = Put(0, 1);
    Put(1, 1);
    const engine::Vec3 standing = m->transform().position();
    PressAt(standing);
    MoveTo(PlacePoint(2) + engine::Vec3(0.3f, 0.3f, 0));
    // A panel opens while the finger is still down (a bonus that waited for another panel).
    home().career->Show();
    MoveTo(PlacePoint(1));
    Release();
    EXPECT_EQ(monster(0), m);
    EXPECT_NE(monster(1), nullptr);
    ExpectAt(m->transform().position(), standing);
    EXPECT_EQ(m->monsterSprite->sortingOrder, game::draw::kMonster);
    EXPECT_EQ(MonsterCount(), 2);
}

// A finger drags a monster to a free place while a panel is open: the ruby shop and the offline
// earnings panel stand beside the board and leave it to the player; the others hold it still.
struct OpenPanelCase {
    const char* name;
    game::Panel* game::HomeController::*panel;
    bool moves;
};

void PrintTo(const OpenPanelCase& c, std::ostream* os) {
    *os << c.name;
}

class DragUnderPanelTest : public PlaneDragTest, public ::testing::WithParamInterface<OpenPanelCase> {};

TEST_P(DragUnderPanelTest, OnlyTheRubyShopAndTheOfflinePanelLetAMonsterBeDragged) {
    game::Plane* m = Put(0, 1);
    (home().*GetParam().panel)->Show();
    Seconds(0.5);  // fully open
    EXPECT_EQ(home().IsDialogShowed(), !GetParam().moves);
    DragToPlace(0, 2);
    EXPECT_EQ(monster(2), GetParam().moves ? m : nullptr);
    EXPECT_EQ(monster(0), GetParam().moves ? nullptr : m);
    ExpectAt(m->transform().position(), m->StandingPoint(m->parkingPlace));
    ExpectBoardSound();
}

INSTANTIATE_TEST_SUITE_P(Panels, DragUnderPanelTest,
                         ::testing::Values(OpenPanelCase{"rubyShop", &game::HomeController::rubyShop, true},
                                           OpenPanelCase{"offline", &game::HomeController::offEarning, true},
                                           OpenPanelCase{"career", &game::HomeController::career, false},
                                           OpenPanelCase{"levelBonus", &game::HomeController::levelBonus,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaneDragTest, SellingPaysHalfTheCurrentPriceAndSavesAtOnce) {
    Quorlan::Utils::SetPrice(0, BigPartNumber(100, 0));
    Put(0, MonsterOfTier(1));
    DragTo(0, BinPoint());
    EXPECT_EQ(CoinText(), "1,050");
    EXPECT_FALSE(CurrencyController::HasPendingCoin());
    EXPECT_EQ(obscured->GetInt("coin0"), 50);
    EXPECT_EQ(obscured->GetInt("coin1"), 1);
    // The price stays.
    EXPECT_EQ(Quorlan::Utils::GetPrice(0), BigPartNumber(100, 0));
    EXPECT_EQ(MonsterCount(), 0);
}

TEST_F(PlaneDragTest, ADropOnAPlaceComesBeforeTheBin) {
    Put(0, 1);
    // The bin sits beside place 3's reach in this test: release within 0.5 of both.
    home().deleteBin->transform.SetPosition(PlacePoint(3) + engine::Vec3(0.3f, 0, 0));
    DragTo(0, PlacePoint(3) + engine::Vec3(0.2f, 0, 0));
    EXPECT_NE(monster(3), nullptr);
    EXPECT_EQ(MonsterCount(), 1);
}

TEST_F(PlaneDragTest, ASlidingMonsterGrabbedMidwayStaysWithTheFinger) {
    Put(0, MonsterOfTier(1));
    game::Plane* slider = Put(1, MonsterOfTier(2));
    DragToPlace(0, 1);  // the tier-2 monster slides to place 0
    PressAt(slider->transform().position());
    const engine::Vec3 p{1.0f, -2.0f, 0};
    MoveTo(p);
    ExpectAt(slider->transform().position(), p);
    Release();
    Seconds(1);
    EXPECT_EQ(monster(0), slider);
    ExpectAt(slider->transform().position(), PlacePoint(0) + engine::Vec3(0, slider->halfHeight, 0));
}

TEST_F(PlaneDragTest, SwappingWithAMonsterStillSlidingSendsItToItsNewPlace) {
    game::Plane* a = Put(0, MonsterOfTier(1));
    game::Plane* c = Put(1, MonsterOfTier(3));
    game::Plane* b = Put(3, MonsterOfTier(2));
    DragToPlace(0, 3);  // b slides the long way, across to place 0
    // Straight away, c takes place 0 and b, still on its way there, is sent to c's place, nearer.
    PressAt(c->transform().position());
    MoveTo(PlacePoint(0));
    Release();
    Seconds(2);
    EXPECT_EQ(monster(0), c);
    EXPECT_EQ(monster(1), b);
    EXPECT_EQ(monster(3), a);
    for (int i : {0, 1, 3})
        ExpectAt(monster(i)->transform().position(),
                 PlacePoint(i) + engine::Vec3(0, monster(i)->halfHeight, 0));
    ExpectBoardSound();
}

// Id 0 stands for monster 1, which our tables need not have; an id the table lacks (a board saved
// by another version) is no crash either: the face of tier 1 stands in, with an error logged.
TEST_F(PlaneDragTest, AnUnknownOrZeroIdBecomesTheFirstMonsterOfTierOne) {
    for (int id : {0, 987654}) {
        game::Plane* m = Put(3, id);
        EXPECT_EQ(m->monsterId, GameConfigs::intance->monsterIdToMonsterData.count(1) ? 1 : MonsterOfTier(1))
            << id;
        EXPECT_EQ(m->tier, 1);
        place(3).SetPlane(nullptr);
        engine.scene()->Destroy(m->gameObject());
        Frames(1);
    }
}

}  // namespace
