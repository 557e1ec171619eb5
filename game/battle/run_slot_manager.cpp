/*
 * Keeps the number of monsters out on the road together with the sum they earn, and carries the
 * boss from hit to hit and from picture to picture. RunAPlane and StopAPlane change the count and
 * the sum as a pair, then refresh the markers and the rate text. ShowGoalAnimation counts the hits
 * and, at the threshold, stores the next boss and starts the replacement routine, which holds off
 * further hits through isReplacingBoss. InitSlots comes first: without markers IsFull is true and
 * no monster gets out, and the threshold is still zero.
 */
#include "game/battle/run_slot_manager.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "economy/config_rows.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/tween.hpp"
#include "framework/music.hpp"
#include "game/battle/lap_rules.hpp"
#include "game/battle/run_slot.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {
namespace {

using Quorlan::Utils;

// The boss's hit: squashed down and widened, then back.
const engine::Vec3 kPunch{0.1f, -0.2f, 0};
constexpr float kPunchTime = 0.2f;

// The replacement, step by step.
constexpr float kVanishDelay = 0.5f;  // the effect blooms first
constexpr float kShakeTime = 0.3f;
constexpr float kShrinkTime = 0.5f;
constexpr float kAwayTime = 2.0f;  // from the start of the shrink until the next boss comes
constexpr float kGrowTime = 0.3f;
constexpr float kJumpTime = 0.4f;

}  // namespace

float RunSlotManager::AirlineFactor() {
    return AirlineFactorAt(Utils::GetUnlockedAirlineLevel());
}

// The sum is zeroed through the shared pointer, so that its holders see the reset. The boss's
// resting position is taken here, before any replacement moves it, because the routine later jumps
// it back to that point.
void RunSlotManager::InitSlots() {
    *earningPerSec = BigWholeNumber();
    UpdateEarningSpeedText();
    for (int i = 0; i < Utils::GetNumOfSlot(); ++i) SpawnASlot();
    UpdatePosition();
    UpdateStartGoal();
    if (monster) originalBossPos = monster->transform().position();
    ShowBoss(Utils::GetBossSpriteIndex());
    bossHitCount = Utils::GetBossHitCount();
    bossHitThreshold = Utils::GetBossHitThreshold();
}

void RunSlotManager::OnApplicationPause(bool paused) {
    if (paused) Utils::SetBossHitCount(bossHitCount);
}

void RunSlotManager::OnApplicationQuit() {
    Utils::SetBossHitCount(bossHitCount);
}

void RunSlotManager::SpawnASlot() {
    engine::GameObject* o = scene()->Instantiate(slotPrefab, gameObject());
    auto* slot = o ? o->GetComponent<RunSlot>() : nullptr;
    // A failed marker is not listed, so the battle holds one monster fewer: IsFull takes its
    // capacity from the list.
    if (!slot) {
        engine::Log().error("The battle slot template makes no RunSlot");
        return;
    }
    o->transform.localPosition = {};
    o->transform.localRotation = 0;
    o->transform.localScale = engine::Vec3::One();
    listSlot.push_back(slot);
}

// Centres the column on the manager: three markers stand at -0.2, 0 and 0.2.
void RunSlotManager::UpdatePosition() {
    const float n = static_cast<float>(listSlot.size());
    for (size_t i = 0; i < listSlot.size(); ++i)
        listSlot[i]->transform().localPosition = {0, (static_cast<float>(i) - (n - 1) * 0.5f) * kSlotSpacing,
                                                  0};
}

bool RunSlotManager::IsFull() const {
    // Not below: with fewer markers than monsters out (a store edited to fewer slots), still full.
    return numRun >= static_cast<int>(listSlot.size());
}

// The earning goes into the sum without the airline's factor, which is applied when the rate is
// shown; a new airline level therefore needs no change to the sum.
void RunSlotManager::RunAPlane(const BigPartNumber& earning) {
    if (IsFull()) return;
    earningPerSec->Add(earning);
    ++numRun;
    UpdateState();
    UpdateEarningSpeedText();
}

// Pass the same earning that RunAPlane was given, or the sum drifts from the monsters still out. A
// larger earning than the sum leaves zero, not a negative rate.
void RunSlotManager::StopAPlane(const BigPartNumber& earning) {
    if (numRun <= 0) return;
    if (earningPerSec->IsBiggerOrEqualTo(earning))
        earningPerSec->Sub(earning);
    else
        *earningPerSec = BigWholeNumber();  // zeroed in place: the readers keep the same sum
    --numRun;
    UpdateState();
    UpdateEarningSpeedText();
}

void RunSlotManager::UpdateState() {
    for (size_t i = 0; i < listSlot.size(); ++i) listSlot[i]->UpdateSprite(static_cast<int>(i) < numRun);
}

// Call this after the airline level changes: the markers, the goal and the rate all depend on it,
// and FixedUpdate watches only the boost.
void RunSlotManager::UpdateStartGoal() {
    UpdateState();
    if (goal && !goalSprites.empty()) {
        const int level =
            std::clamp(Utils::GetUnlockedAirlineLevel(), 1, static_cast<int>(goalSprites.size()));
        goal->sprite = goalSprites[level - 1];
    }
    UpdateEarningSpeedText();
}

void RunSlotManager::UpdateEarningSpeedText() {
    if (!earningPerSecTxt) return;
    earningPerSecTxt->text =
        PayPerSecond(*earningPerSec, AirlineFactor(), Utils::IsSpeedX2()).ToString() + "/second";
    // A long rate ("999,999aa/second") shrinks to stay inside its frame.
    if (earningTextSize <= 0) earningTextSize = earningPerSecTxt->fontSize;
    // Fitted from the remembered size each time, so that a short rate after a long one gets its
    // full size back.
    earningPerSecTxt->Fit(earningTextSize);
}

// Acts only when the boost differs from the last one seen. As hasSpeedX2 begins false, a game that
// starts without a boost calls neither the button nor the music from here.
void RunSlotManager::FixedUpdate() {
    const bool boost = Utils::IsSpeedX2();
    if (hasSpeedX2 == boost) return;
    hasSpeedX2 = boost;
    UpdateEarningSpeedText();
    if (speedBtn) speedBtn(hasSpeedX2);
    if (Music::instance) Music::instance->Play(hasSpeedX2 ? Music::Type::SpeedX2 : Music::Type::MainMusic);
}

void RunSlotManager::ShowGoalAnimation() {
    if (!isReplacingBoss) {
        if (goal) {
            if (auto* animator = goal->GetComponent<engine::Animator>()) animator->Play("ReachToGoal");
            if (HomeController::instance)
                HomeController::instance->ShowCoinEffect(goal->transform().position());
        }
        const double now = engine().time();
        // Every hit still counts below; only the punch is held back. The last time starts at -1,
        // so a hit at time 0 already punches.
        if (now - lastBehitTime > kPunchInterval) {
            lastBehitTime = now;
            if (monster) engine().tweens().PunchScale(monster->gameObject(), kPunch, kPunchTime, 10, 1);
        }
        ++bossHitCount;
        // With the last save starting at -1, the first write comes on a hit after 1.5 seconds of
        // game time.
        if (now - lastSaveHitCountTime > kHitCountSaveEvery) {
            Utils::SetBossHitCount(bossHitCount);
            lastSaveHitCountTime = now;
        }
    }
    if (isReplacingBoss || bossHitCount < bossHitThreshold) return;
    // A later replacement shows picture 1 again, never 0: the very first boss is met only once.
    int next = Utils::GetBossSpriteIndex() + 1;
    // With four pictures, boss 3 is followed by 1.
    if (next >= static_cast<int>(bossSprites.size())) next = 1;
    bossHitCount = 0;
    // Five slots ask for 150 hits with up to 8 places and 250 with more.
    bossHitThreshold = (Utils::GetNumOfPlaces() > 8 ? 50 : 30) * Utils::GetNumOfSlot();
    // The new state is stored before the animation begins, since the routine reads the picture's
    // index back from there. InitSlots reads the same values, so a restart halfway through shows
    // the next boss with no hits.
    Utils::SetBossHitCount(0);
    Utils::SetBossHitThreshold(bossHitThreshold);
    Utils::SetBossSpriteIndex(next);
    StartRoutine(PlayReplaceBossSequence());
}

// The new picture comes 2.8 seconds in: 0.5 for the effect, 0.3 for the shake and 2.0 away, of
// which the shrink takes the first 0.5.
engine::Routine RunSlotManager::PlayReplaceBossSequence() {
    isReplacingBoss = true;
    engine::GameObject* boss = monster ? monster->gameObject() : nullptr;
    if (bossDisappearFx) {
        if (engine::GameObject* fx = scene()->Instantiate(bossDisappearFx))
            fx->transform.SetPosition(boss ? boss->transform.position() : originalBossPos);
    }
    co_await engine::WaitSeconds{kVanishDelay};
    if (boss) engine().tweens().ShakePosition(boss, kShakeTime, 0.2f, 30, 90, false, true);
    co_await engine::WaitSeconds{kShakeTime};
    if (boss) engine().tweens().ScaleTo(boss, engine::Vec3(0, 0, 0), kShrinkTime);
    co_await engine::WaitSeconds{kAwayTime};
    // Swapped while the boss is scaled to nothing, so that the change itself is not seen.
    ShowBoss(Utils::GetBossSpriteIndex());
    if (boss) {
        engine().tweens().ScaleTo(boss, engine::Vec3::One(), kGrowTime);
        engine().tweens().Jump(boss, originalBossPos, 1, 1, kJumpTime);
    }
    // Cleared as the growing and the jump begin, so laps can strike the boss before it has landed.
    isReplacingBoss = false;
}

void RunSlotManager::ShowBoss(int index) {
    if (!monster || bossSprites.empty()) return;
    if (index < 0 || index >= static_cast<int>(bossSprites.size())) {
        engine::Log().warn("Boss picture {} does not exist; the first boss stands in", index);
        index = 0;
    }
    monster->sprite = bossSprites[index];
}

}  // namespace game
