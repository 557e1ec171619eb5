/*
 * Checks the board's places from three sides: the pure grid arithmetic, the lookup of a place by
 * index, point or vacancy, and the badge and tier number that go with a monster. The grid cases
 * call a static function and need no scene. The other tests start the home scene, then put
 * monsters or boxes on places and read back positions and visibility. A place count other than the
 * default is stored before StartHome, because the board is built from it. Growing a running board
 * takes SpawnNewPlace followed by UpdatePlacePosition.
 */
#include <gtest/gtest.h>

#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/ui.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/draw_order.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

// One expected position: count is the size of the whole board, index the zero-based place on it,
// and x and y are offsets from the grid's centre.
struct GridCase {
    int count;
    int index;
    float x, y;  // local units, the factor 1.2 included
};

class GridLayoutTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLayoutTest, PlacesSitInACentredGrid) {
    const GridCase& c = GetParam();
    engine::Vec3 p = game::ParkingManager::GridPosition(c.index, c.count);
    EXPECT_NEAR(p.x, c.x, 1e-5) << c.count << " places, index " << c.index;
    EXPECT_NEAR(p.y, c.y, 1e-5) << c.count << " places, index " << c.index;
}

// Up to 8 places fill two columns, from 9 on three, row by row from the top, and a short last row
// is centred by itself. With 5 places there are three rows at y 1.2, 0 and -1.2, so index 4 stands
// alone at x 0. With 11, indices 9 and 10 share the fourth row at x -0.6 and 0.6.
INSTANTIATE_TEST_SUITE_P(Layouts, GridLayoutTest,
                         ::testing::Values(GridCase{4, 0, -0.6f, 0.6f}, GridCase{4, 1, 0.6f, 0.6f},
                                           GridCase{4, 3, 0.6f, -0.6f}, GridCase{5, 0, -0.6f, 1.2f},
                                           GridCase{5, 3, 0.6f, 0}, GridCase{5, 4, 0, -1.2f},
                                           GridCase{8, 7, 0.6f, -1.8f}, GridCase{9, 0, -1.2f, 1.2f},
                                           GridCase{9, 4, 0, 0}, GridCase{9, 8, 1.2f, -1.2f},
                                           GridCase{10, 9, 0, -1.8f}, GridCase{11, 9, -0.6f, -1.8f},
                                           GridCase{11, 10, 0.6f, -1.8f}, GridCase{1, 0, 0, 0}));

class ParkingTest : public testing_support::HomeTest {};

TEST_F(ParkingTest, ANewPlayerHasFourPlacesAndAnEmptyBoard) {
    StartHome();
    ASSERT_EQ(board().places.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(place(i).GetPlaceIndex(), i);
        EXPECT_TRUE(place(i).IsEmpty());
        EXPECT_FALSE(place(i).lvBackground->gameObject()->activeSelf());
    }
    // An index just past the end or below zero gives null, so callers can probe without a range
    // check.
    EXPECT_EQ(board().GetPlace(4), nullptr);
    EXPECT_EQ(board().GetPlace(-1), nullptr);
}

TEST_F(ParkingTest, HitTestIsStrictAndTakesTheFirstPlaceInIndexOrder) {
    StartHome();
    const engine::Vec3 p0 = PlacePoint(0);
    EXPECT_EQ(board().GetNearestPlace({p0.x + 0.49f, p0.y}), &place(0));
    EXPECT_EQ(board().GetNearestPlace({p0.x, p0.y - 0.5f}), nullptr);
    // The offsets 0.3 and 0.4 make a distance of exactly 0.5, which shows that the reach is a
    // circle and that its edge is outside.
    EXPECT_EQ(board().GetNearestPlace({p0.x - 0.3f, p0.y + 0.4f}), nullptr);  // 0.5 away
    // Between places 0 and 1, nearer to 1, yet 0 is within reach and comes first.
    const float mid = (p0.x + PlacePoint(1).x) / 2;
    EXPECT_EQ(board().GetNearestPlace({mid + 0.01f, p0.y}), nullptr);  // 0.6 from both
    EXPECT_EQ(board().GetNearestPlace({p0.x, p0.y}), &place(0));
}

TEST_F(ParkingTest, FirstFreePlaceInIndexOrderOrNoneWhenFull) {
    StartHome();
    Put(0, 1);
    // A gift box occupies its place just as a monster does, so the search has to pass over it.
    PutBox(1, 1);
    Put(2, 1);
    EXPECT_EQ(board().GetEmptyPlace(), &place(3));
    Put(3, 1);
    EXPECT_EQ(board().GetEmptyPlace(), nullptr);
}

TEST_F(ParkingTest, FivePlacesCentreTheLastOneAlone) {
    Quorlan::Utils::SetNumOfPlaces(5);
    StartHome();
    ASSERT_EQ(board().places.size(), 5u);
    const engine::Vec3 origin = board().transform().position();
    EXPECT_NEAR(PlacePoint(4).x - origin.x, 0, 1e-5);
    EXPECT_NEAR(PlacePoint(4).y - origin.y, -1.2f, 1e-5);
}

TEST_F(ParkingTest, TheNinthPlaceSwitchesToThreeColumnsAndEverythingMovesWithItsPlace) {
    Quorlan::Utils::SetNumOfPlaces(8);
    StartHome();
    game::Plane* m = Put(5, MonsterOfTier(2));
    game::GiftBox* b = PutBox(7, 1);
    board().SpawnNewPlace();
    board().UpdatePlacePosition();
    ASSERT_EQ(board().places.size(), 9u);
    EXPECT_EQ(place(8).GetPlaceIndex(), 8);
    const engine::Vec3 origin = board().transform().position();
    EXPECT_NEAR(PlacePoint(5).x - origin.x, 1.2f, 1e-5);  // row 1, right column of three
    // On 8 places index 5 stood at (0.6, -0.6), and on 9 it stands at (1.2, 0). The monster is
    // carried along and keeps its feet on the place, half its height below its centre, while a box
    // is centred on the place itself.
    ExpectAt(m->transform().position(), PlacePoint(5) + engine::Vec3(0, m->halfHeight, 0));
    ExpectAt(b->transform().position(), PlacePoint(7));
    EXPECT_EQ(monster(5), m);
    EXPECT_EQ(box(7), b);
}

TEST_F(ParkingTest, TheBadgeShowsTheTierOnBlueBelowTenAndYellowFromTen) {
    StartHome();
    // Tier 10 is the first yellow one, so the monster table must reach that far for the test to
    // mean anything.
    ASSERT_GE(TierCount(), 10);
    Put(0, MonsterOfTier(9));
    Put(1, MonsterOfTier(10));
    EXPECT_EQ(place(0).lvBackground->sprite->name, GameConfigs::intance->blueLvBg);
    EXPECT_EQ(place(1).lvBackground->sprite->name, GameConfigs::intance->yellowLvBg);
    EXPECT_EQ(place(0).lvText->text, "9");
    EXPECT_EQ(place(1).lvText->text, "10");
    EXPECT_TRUE(place(1).lvText->gameObject()->activeSelf());
    // The badge sits at the monster's foot, drawn over a standing monster and under a dragged one.
    EXPECT_LT(place(0).lvBackground->transform().position().y, monster(0)->transform().position().y);
    EXPECT_GT(place(0).lvBackground->sortingOrder, game::draw::kMonster);
    EXPECT_LT(place(0).lvBackground->sortingOrder, game::draw::kDragged);
    place(0).SetPlane(nullptr);
    EXPECT_FALSE(place(0).lvBackground->gameObject()->activeSelf());
    EXPECT_FALSE(place(0).lvText->gameObject()->activeSelf());
}

// The tier number is on the interface canvas and is placed again only when its badge or the
// camera has moved: it must still end up on the badge after either.
TEST_F(ParkingTest, TheTierNumberStaysOnItsBadgeWhenThePlacesOrTheCameraMove) {
    StartHome();
    Put(0, MonsterOfTier(3));
    Put(3, MonsterOfTier(2));
    // The number's local position is compared directly with the badge's screen point, so the
    // canvas is taken to count in screen pixels from the same origin.
    const auto onBadge = [&](int index) {
        const engine::Vec2 s =
            engine.camera().WorldToScreen(place(index).lvBackground->transform().position());
        const engine::Vec3 at = place(index).lvText->transform().localPosition;
        EXPECT_NEAR(at.x, s.x, 1e-3) << "place " << index;
        EXPECT_NEAR(at.y, s.y, 1e-3) << "place " << index;
    };
    Frames(1);
    onBadge(0);
    onBadge(3);

    // A fifth place lays the grid out anew: every place moves.
    const engine::Vec3 was = PlacePoint(0);
    board().SpawnNewPlace();
    board().UpdatePlacePosition();
    // Without a real move the checks below would pass on the old position. Here place 0 rises from
    // y 0.6 to 1.2, as two rows become three.
    ASSERT_NE(PlacePoint(0), was);
    Frames(1);
    onBadge(0);
    onBadge(3);

    // Hidden while the places move, and shown again: on its badge as it stands now.
    place(3).SetMonsterAway(true);
    board().transform().localPosition = board().transform().localPosition + engine::Vec3(0.5f, -0.25f, 0);
    // This frame passes while the number is hidden, so the move must still be noticed once it is
    // shown again.
    Frames(1);
    place(3).SetMonsterAway(false);
    Frames(1);
    onBadge(3);

    // The camera alone.
    engine.camera().screenSize = {1600, 900};
    Frames(1);
    onBadge(0);
    onBadge(3);
}

}  // namespace
