#include "game/battle/run_slot_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/big_whole_number.hpp"
#include "economy/config_rows.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/animator.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/tween.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_utils.hpp"
#include "game/battle/run_slot.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;

class RunSlotManagerTest : public testing_support::BattleTest {
  protected:
    std::vector<game::RunSlot*> Markers() const {
        std::vector<game::RunSlot*> out;
        for (const auto& o : engine.scene()->objects())
            if (auto* slot = o->GetComponent<game::RunSlot>(); slot && !o->destroyed()) out.push_back(slot);
        return out;
    }
    std::vector<bool> Taken() const {
        std::vector<bool> out;
        for (game::RunSlot* s : battle().listSlot) out.push_back(s->ShowsTaken());
        return out;
    }
    engine::GameObject* Boss() const { return battle().monster->gameObject(); }
    // One completed lap of some flyer, as the goal reports it.
    void Hit(int n = 1) {
        for (int i = 0; i < n; ++i) battle().ShowGoalAnimation();
    }
    static BigPartNumber PerSec(int tier) { return GameConfigs::intance->GetEarningPerSec(tier); }
    std::string Music() { return static_cast<engine::HeadlessAudio&>(engine.audio()).CurrentLoop(); }
    static void Boost(bool on) {
        CUtils::SetActionTime(Utils::SPEED_X2, CUtils::GetCurrentTime() + (on ? 600 : -1));
    }
};

class SlotCountTest : public RunSlotManagerTest, public ::testing::WithParamInterface<int> {};

// The markers come from the stored count alone, in a column centred on the manager, 0.2 apart,
// the first lowest.
TEST_P(SlotCountTest, TheStoredCountLaysOutTheMarkers) {
    const int n = GetParam();
    Utils::SetNumOfSlot(n);
    StartHome();
    const int expected = std::max(0, n);
    ASSERT_EQ(battle().listSlot.size(), static_cast<size_t>(expected));
    EXPECT_EQ(Markers().size(), static_cast<size_t>(expected));
    for (int i = 0; i < expected; ++i) {
        const engine::Vec3 at = battle().listSlot[i]->transform().localPosition;
        EXPECT_NEAR(at.x, 0, 1e-6);
        EXPECT_NEAR(at.y, (i - (expected - 1) * 0.5f) * 0.2f, 1e-6) << i;
        EXPECT_EQ(battle().listSlot[i]->gameObject()->parent(), battle().gameObject());
        EXPECT_FALSE(battle().listSlot[i]->ShowsTaken());
    }
    EXPECT_EQ(battle().IsFull(), expected == 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, SlotCountTest, ::testing::Values(-1, 0, 2, 3, 6));

TEST_F(RunSlotManagerTest, ThreeSlotsStandAtMinusPointTwoZeroAndPointTwo) {
    Utils::SetNumOfSlot(3);
    StartHome();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(battle().listSlot[i]->transform().localPosition.y, -0.2f + 0.2f * i, 1e-6);
    battle().SpawnASlot();  // a level-up's slot
    battle().UpdatePosition();
    EXPECT_EQ(battle().listSlot.size(), 4u);
    EXPECT_NEAR(battle().listSlot[0]->transform().localPosition.y, -0.3f, 1e-6);
}

// Monsters take the first slots, the sum follows them and never drops below zero.
TEST_F(RunSlotManagerTest, RunningAndStoppingKeepTheCountTheSumAndThePictures) {
    StartHome();
    game::RunSlotManager& b = battle();
    b.StopAPlane(PerSec(1));  // nobody out: nothing happens
    EXPECT_EQ(b.numRun, 0);
    b.RunAPlane(PerSec(1));
    EXPECT_EQ(Taken(), (std::vector<bool>{true, false}));
    b.RunAPlane(PerSec(2));
    EXPECT_TRUE(b.IsFull());
    EXPECT_EQ(Taken(), (std::vector<bool>{true, true}));
    b.RunAPlane(PerSec(3));  // full: refused
    EXPECT_EQ(b.numRun, 2);
    BigWholeNumber sum;
    sum.Add(PerSec(1));
    sum.Add(PerSec(2));
    EXPECT_EQ(*b.EarningPerSec(), sum);

    // Whoever holds the sum sees it change, and a larger earning leaves zero, not less.
    const std::shared_ptr<BigWholeNumber> held = b.EarningPerSec();
    b.StopAPlane(PerSec(10));
    EXPECT_EQ(*held, BigWholeNumber());
    EXPECT_EQ(b.EarningPerSec(), held);
    EXPECT_EQ(b.numRun, 1);
    EXPECT_EQ(Taken(), (std::vector<bool>{true, false}));
    b.StopAPlane(PerSec(1));
    EXPECT_EQ(b.numRun, 0);
    EXPECT_EQ(b.earningPerSecTxt->text, "0/second");
}

// The shown rate carries the airline and boost factors; the stored sum carries neither. A boost
// that starts or ends switches the button and the music within one physics step.
TEST_F(RunSlotManagerTest, TheShownRateCarriesTheFactorsAndTheBoostWatchSwitchesMusicAndButton) {
    Utils::SetUnlockedAirlineLevel(4);
    StartHome();
    std::vector<bool> button;
    battle().speedBtn = [&button](bool on) { button.push_back(on); };
    battle().RunAPlane(PerSec(1));
    battle().RunAPlane(PerSec(2));
    const BigWholeNumber stored = *battle().EarningPerSec();
    EXPECT_EQ(battle().earningPerSecTxt->text, stored.Multiply(1.5f).ToString() + "/second");
    Seconds(1);  // the main music has faded in

    Boost(true);
    Frames(2);  // a frame of 1/60 s runs at least one physics step of 0.02 s
    EXPECT_EQ(battle().earningPerSecTxt->text, stored.Multiply(3.0f).ToString() + "/second");
    EXPECT_EQ(*battle().EarningPerSec(), stored);
    EXPECT_EQ(button, (std::vector<bool>{true}));
    Seconds(1);  // the music fades over
    EXPECT_EQ(Music(), "SpeedX2");

    Boost(false);
    Frames(2);
    EXPECT_EQ(battle().earningPerSecTxt->text, stored.Multiply(1.5f).ToString() + "/second");
    EXPECT_EQ(button, (std::vector<bool>{true, false}));
    Seconds(1);
    EXPECT_EQ(Music(), "MainMusic");
}

// However large the rate grows, its text stays inside its frame; a small one has its full size.
TEST_F(RunSlotManagerTest, ALongRateShrinksToFitItsFrame) {
    StartHome();
    engine::UIText* text = battle().earningPerSecTxt;
    text->size.x = 120;  // a narrow frame, whatever the font measures
    const float full = text->fontSize;
    battle().RunAPlane(BigPartNumber(999999, 9));
    EXPECT_GT(text->text.size(), 14u);
    EXPECT_LT(text->fontSize, full);
    EXPECT_LE(text->PreferredWidth(), text->size.x + 0.5f);
    battle().StopAPlane(BigPartNumber(999999, 9));
    EXPECT_EQ(text->text, "0/second");
    EXPECT_EQ(text->fontSize, full);
}

TEST_F(RunSlotManagerTest, ABoostStillRunningFromBeforeSwitchesToItsMusicAtTheFirstStep) {
    Boost(true);
    StartHome();
    Frames(1);
    EXPECT_TRUE(battle().hasSpeedX2);
    Seconds(1);
    EXPECT_EQ(Music(), "SpeedX2");
}

// Hits closer together than 0.3 s count but share one punch; the count reaches the store at
// most every 2.5 s.
TEST_F(RunSlotManagerTest, HitsWithinAPunchShareItAndTheCountIsSavedAtMostEveryTwoAndAHalfSeconds) {
    StartHome();
    Seconds(2);
    const int idle = engine.tweens().CountFor(Boss());
    for (int i = 0; i < 3; ++i) {
        if (i > 0) Frames(5);  // 3 hits in 0.17 s
        Hit();
        EXPECT_EQ(engine.tweens().CountFor(Boss()), idle + 1) << i;
    }
    EXPECT_EQ(battle().bossHitCount, 3);
    EXPECT_EQ(Utils::GetBossHitCount(), 1);  // saved at the first hit only
    EXPECT_EQ(engine.scene()->Find("Goal")->GetComponent<engine::Animator>()->CurrentStateName(),
              "ReachToGoal");
    Seconds(0.3);
    EXPECT_EQ(engine.tweens().CountFor(Boss()), idle);
    Hit();  // more than 0.3 s after the punch: a new one
    EXPECT_EQ(engine.tweens().CountFor(Boss()), idle + 1);
    EXPECT_EQ(Utils::GetBossHitCount(), 1);
    Seconds(2.3);
    Hit();
    EXPECT_EQ(battle().bossHitCount, 5);
    EXPECT_EQ(Utils::GetBossHitCount(), 5);
}

// The first boss needs the stored threshold; later ones 30 hits a slot, or 50 a slot once the
// board has more than 8 places. The pictures cycle from 1: the very first boss never returns.
TEST_F(RunSlotManagerTest, ThresholdsRiseWithTheBoardAndThePicturesWrapToOne) {
    StartHome();
    const int last = static_cast<int>(battle().bossSprites.size()) - 1;
    ASSERT_GE(last, 1);
    EXPECT_EQ(battle().bossHitThreshold, 10);
    Hit(10);
    EXPECT_TRUE(battle().isReplacingBoss);
    EXPECT_EQ(Utils::GetBossSpriteIndex(), 1);
    EXPECT_EQ(battle().bossHitThreshold, 60);
    EXPECT_EQ(Utils::GetBossHitThreshold(), 60);
    EXPECT_EQ(Utils::GetBossHitCount(), 0);
    Seconds(4);
    EXPECT_FALSE(battle().isReplacingBoss);

    Utils::SetBossSpriteIndex(last);
    Utils::SetNumOfPlaces(9);
    Hit(60);
    EXPECT_EQ(Utils::GetBossSpriteIndex(), 1);
    EXPECT_EQ(battle().bossHitThreshold, 100);
}

// The beaten boss puffs away, shakes, shrinks to nothing, and 2.8 s on the next one grows back
// and jumps home; laps meanwhile neither count nor animate.
TEST_F(RunSlotManagerTest, TheReplacementVanishesTheBossAndBringsTheNextOneBack) {
    Utils::SetBossHitThreshold(1);
    StartHome();
    const engine::Vec3 home = Boss()->transform.position();
    Hit();
    ASSERT_TRUE(battle().isReplacingBoss);
    EXPECT_NE(engine.scene()->Find("Effect"), nullptr);
    EXPECT_EQ(battle().monster->sprite, battle().bossSprites[0]);  // the new face waits
    Seconds(1.5);
    EXPECT_NEAR(Boss()->transform.localScale.x, 0, 1e-3);
    ASSERT_EQ(engine.scene()->Find("CoinEffect"), nullptr);
    Hit(3);
    EXPECT_EQ(battle().bossHitCount, 0);
    EXPECT_EQ(engine.scene()->Find("CoinEffect"), nullptr);
    Seconds(1.35);  // 2.85 s in
    EXPECT_FALSE(battle().isReplacingBoss);
    EXPECT_EQ(battle().monster->sprite, battle().bossSprites[1]);
    Seconds(0.5);
    EXPECT_NEAR(Boss()->transform.localScale.x, 1, 1e-4);
    ExpectAt(Boss()->transform.position(), home);
    EXPECT_EQ(engine.scene()->Find("Effect"), nullptr);
}

TEST_F(RunSlotManagerTest, AStoredBossBeyondThePicturesShowsTheFirst) {
    Utils::SetBossSpriteIndex(99);
    StartHome();
    EXPECT_EQ(battle().monster->sprite, battle().bossSprites[0]);
}

}  // namespace
