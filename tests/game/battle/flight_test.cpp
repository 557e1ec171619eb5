#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/big_part_number.hpp"
#include "economy/config_rows.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/physics.hpp"
#include "framework/c_utils.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;
using Strings = std::vector<std::string>;

class FlightTest : public testing_support::BattleTest {
  protected:
    void SetUp() override { StartHome(); }
    static void StartBoost() { CUtils::SetActionTime(Utils::SPEED_X2, CUtils::GetCurrentTime() + 600); }
};

TEST_F(FlightTest, ASentMonsterStaysHalfSeenOnItsPlaceWhileItsCopyLapsTheRoad) {
    game::Plane* m = Send(0);
    EXPECT_EQ(TakeSounds(), Strings{"Start"});
    EXPECT_TRUE(m->flying);
    EXPECT_EQ(monster(0), m);
    ExpectAt(m->transform().position(), PlacePoint(0) + engine::Vec3(0, m->halfHeight, 0));
    EXPECT_EQ(m->monsterSprite->color, (engine::Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(battle().numRun, 1);

    game::FlyPlane* copy = copyOf(0);
    ASSERT_NE(copy, nullptr);
    // From the manager onto the road (it has had the release's frame to set off).
    EXPECT_LT(engine::Vec3::Distance(copy->transform().position(), BattlePoint()), m->speed / 50);
    EXPECT_TRUE(copy->getStart);
    EXPECT_EQ(copy->gameObject()->parent(), nullptr);  // never a child of a place
    EXPECT_NEAR(copy->transform().localScale.x, game::Plane::kFlyingScale, 1e-6);

    // Laps pay at the goal, one each, at the monster's lap reward.
    const std::string before = CoinText();
    const double first = UntilLap();
    ASSERT_GT(first, 0);
    EXPECT_NE(CoinText(), before);
    const double second = UntilLap();
    ASSERT_GT(second, 0);
    EXPECT_NEAR(second - first, RoadLength() / m->speed, 0.05);
    EXPECT_EQ(TakeSounds(), (Strings{"Goal", "Goal"}));
    EXPECT_EQ(battle().bossHitCount, 2);
}

// A boost doubles the speed of the laps that start while it runs; the lap under way keeps its
// speed, and the reward stays what it was.
TEST_F(FlightTest, ABoostDoublesTheSpeedFromTheNextLapOnAndLeavesTheRewardAlone) {
    game::Plane* m = Send(0);
    UntilLap();
    const double lap = RoadLength() / m->speed;
    // The goal stands three quarters of the way round and counts on touching, `reach` before its
    // centre: the rest of this lap runs at the old speed, the next one at twice that.
    auto radius = [](const engine::GameObject* o) {
        return o->GetComponent<engine::Collider2D>()->radius * o->transform.lossyScale().x;
    };
    const double reach =
        (radius(engine.scene()->Find("FinishGoal")) + radius(copyOf(0)->gameObject())) / m->speed;
    StartBoost();
    const double start = engine.time();
    const double first = UntilLap();
    EXPECT_NEAR(first - start, lap / 4 + reach + (lap * 3 / 4 - reach) / 2, 0.05);
    const double second = UntilLap();
    EXPECT_NEAR(second - first, lap / 2, 0.05);
    Put(1, MonsterOfTier(1))->FinishRound();
    const auto laps = Laps();
    ASSERT_EQ(laps.size(), 1u);
    EXPECT_EQ(laps[0].coins, m->earnings);
}

struct AirlineCase {
    int level;
    float factor;
};

class AirlineTest : public FlightTest, public ::testing::WithParamInterface<AirlineCase> {};

// A lap pays the monster's lap reward times the factor of the airline level.
TEST_P(AirlineTest, ALapPaysTheRewardTimesTheAirlineFactor) {
    Utils::SetUnlockedAirlineLevel(GetParam().level);
    EXPECT_FLOAT_EQ(game::RunSlotManager::AirlineFactor(), GetParam().factor);
    game::Plane* m = Put(0, MonsterOfTier(4));
    m->earnings = BigPartNumber(400, 0);
    m->FinishRound();
    const auto laps = Laps();
    ASSERT_EQ(laps.size(), 1u);
    EXPECT_EQ(laps[0].place, 0);
    EXPECT_EQ(laps[0].coins, BigPartNumber(400, 0).Mul(GetParam().factor));
}

INSTANTIATE_TEST_SUITE_P(Levels, AirlineTest,
                         ::testing::Values(AirlineCase{1, 1.0f}, AirlineCase{2, 1.1f}, AirlineCase{3, 1.2f},
                                           AirlineCase{4, 1.5f}, AirlineCase{5, 2.0f}, AirlineCase{6, 3.0f},
                                           // A level beyond the table (an edited store) pays the top factor.
                                           AirlineCase{9, 3.0f}));

TEST_F(FlightTest, FourHundredCoinsALapAtAirlineLevelFourPaySixHundred) {
    Utils::SetUnlockedAirlineLevel(4);
    game::Plane* m = Put(0, MonsterOfTier(4));
    m->earnings = BigPartNumber(400, 0);
    const std::string before = CoinText();
    m->FinishRound();
    EXPECT_EQ(Laps().at(0).coins.ToString(), "600");
}

// The road of this test crosses the finish line twice a lap: the lap still pays once.
TEST_F(FlightTest, ALapPaysOnceHoweverOftenItsPathTouchesTheGoal) {
    const engine::Vec3 goal = engine.scene()->Find("FinishGoal")->transform.position();
    engine.scene()->RegisterPath("Road", {{goal + engine::Vec3(-2, 0, 0), goal + engine::Vec3(2, 0, 0),
                                           goal + engine::Vec3(2, 2, 0), goal + engine::Vec3(-2, 2, 0),
                                           goal + engine::Vec3(-2, -0.5f, 0), goal + engine::Vec3(-2, -2, 0)},
                                          true});
    game::Plane* m = Send(0);
    const double perimeter = RoadLength();
    Seconds(perimeter / m->speed * 3 + 1);  // the way onto the road, then three laps
    EXPECT_EQ(Laps().size(), 3u);
}

TEST_F(FlightTest, ContactsOutsideAnArmedLapOrWithAnythingButTheGoalPayNothing) {
    Send(0);
    game::FlyPlane* copy = copyOf(0);
    auto* goal = engine.scene()->Find("FinishGoal")->GetComponent<engine::Collider2D>();
    auto* other = monster(0)->GetComponent<engine::Collider2D>();
    copy->OnTriggerEnter(other);
    EXPECT_TRUE(Laps().empty());
    copy->OnTriggerEnter(goal);
    copy->OnTriggerEnter(goal);
    EXPECT_EQ(Laps().size(), 1u);
    EXPECT_FALSE(copy->getStart);
}

// With two slots the third monster is refused; calling one back frees its slot at once, before
// its copy is home, and a second tap on it changes nothing.
TEST_F(FlightTest, ACallBackFreesTheSlotAtOnceAndASecondTapChangesNothing) {
    Send(0);
    Send(1);
    TakeSounds();
    Send(2);
    EXPECT_FALSE(monster(2)->flying);
    EXPECT_EQ(TakeToasts(), Strings{"All battle slots taken!"});
    Seconds(2);  // both copies out on the road

    Tap(monster(0)->transform().position());
    game::FlyPlane* copy = copyOf(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->returning);
    EXPECT_EQ(battle().numRun, 1);
    EXPECT_EQ(TakeSounds(), Strings{"Return"});
    Tap(monster(0)->transform().position());
    EXPECT_EQ(battle().numRun, 1);
    EXPECT_TRUE(TakeSounds().empty());

    // Still on its way home, and the freed slot takes another monster.
    ASSERT_TRUE(monster(0)->flyPlane);
    Send(2);
    EXPECT_TRUE(monster(2)->flying);
    EXPECT_EQ(battle().numRun, 2);

    Seconds(1);
    EXPECT_FALSE(monster(0)->flyPlane);
    EXPECT_FALSE(monster(0)->flying);
    EXPECT_EQ(monster(0)->monsterSprite->color, engine::Color::White());
    EXPECT_EQ(battle().numRun, 2);
    ExpectBoardSound();
}

// A merge onto a flying monster brings its copy home in 0.3 s and frees its slot at once. A copy
// already on its way home gave its slot back at the tap: the merge must not free another one.
class FlyingMergeTest : public FlightTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FlyingMergeTest, AMergeOntoAFlyingMonsterFreesItsSlotOnlyOnce) {
    const bool tappedFirst = GetParam();
    Utils::SetUnlockedPlaneLevel(TierCount());
    Put(0, MonsterOfTier(2));
    Send(1, 2);
    Send(2, 3);
    Seconds(2);  // both far out on the road
    if (tappedFirst) Tap(monster(1)->transform().position());
    ASSERT_EQ(battle().numRun, tappedFirst ? 1 : 2);

    DragToPlace(0, 1);
    ASSERT_NE(copyOf(1), nullptr);
    EXPECT_TRUE(copyOf(1)->returning);
    EXPECT_EQ(battle().numRun, 1);  // the tier-3 monster keeps its slot
    Seconds(0.3);
    EXPECT_FALSE(monster(1)->flyPlane);  // home before the merge starts
    EXPECT_FALSE(monster(1)->flying);
    Seconds(0.6);
    ASSERT_NE(monster(1), nullptr);
    EXPECT_EQ(monster(1)->tier, 3);
    EXPECT_EQ(battle().numRun, 1);
    Tap(monster(2)->transform().position());
    EXPECT_EQ(battle().numRun, 0);
    ExpectBoardSound();
}

INSTANTIATE_TEST_SUITE_P(Partner, FlyingMergeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CalledBackFirst" : "StillLapping"; });

// A restored board relaunches its flyers 0.5 s apart; a launch that comes when every slot has
// been taken meanwhile, or on a monster in the middle of a merge, leaves it standing.
TEST_F(FlightTest, DelayedLaunchesComeOnTimeAndNeverExceedTheSlots) {
    for (int i = 0; i < 4; ++i) Put(i, MonsterOfTier(1))->StartFlyInSecond(0.5f * i);
    EXPECT_FALSE(monster(0)->flying);  // not even the first one before its time
    Frames(1);
    EXPECT_TRUE(monster(0)->flying);
    Seconds(0.45);
    EXPECT_FALSE(monster(1)->flying);
    Seconds(0.1);
    EXPECT_TRUE(monster(1)->flying);
    Seconds(1);
    EXPECT_FALSE(monster(2)->flying);
    EXPECT_FALSE(monster(2)->flyPlane);
    EXPECT_EQ(battle().numRun, 2);
    EXPECT_EQ(TakeSounds(), Strings{});  // a relaunch makes no sound
}

TEST_F(FlightTest, TheGuideLearnsOfTheFirstFlightAndOfTheFirstReturn) {
    ASSERT_FALSE(Utils::IsGuideDone());
    Send(0);
    EXPECT_TRUE(Utils::GetRunnedPlane());
    EXPECT_FALSE(Utils::GetReturnedPlane());
    Seconds(1);
    Tap(monster(0)->transform().position());
    Seconds(1);
    EXPECT_TRUE(Utils::GetReturnedPlane());
    EXPECT_TRUE(Utils::IsGuideDone());
}

}  // namespace
