#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "engine/runtime/animator.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class RunSlot;

// The battle: its slots, the sum of the earnings per second of the monsters out on the road, the
// goal where every lap ends and the boss that every lap strikes. Coins do not tick in per second
// while playing: the laps pay; the sum is what the player is shown and what offline earnings use.
class RunSlotManager : public engine::Component {
  public:
    static constexpr float kSlotSpacing = 0.2f;        // between markers, in the manager's units
    static constexpr float kPunchInterval = 0.3f;      // hits closer together share one punch
    static constexpr float kHitCountSaveEvery = 2.5f;  // the hit count reaches the store this often

    // A lap that was paid: the place of its monster and the coins, for whoever watches the battle.
    struct PaidLap {
        int place = -1;
        BigPartNumber coins;
    };
    // Told for every lap paid in every game of the process (the scenario dump keeps a record).
    static inline engine::Signal<const PaidLap&> onLapPaid;

    engine::Template slotPrefab;
    std::vector<RunSlot*> listSlot;
    int numRun = 0;
    engine::UIText* earningPerSecTxt = nullptr;
    engine::SpriteRenderer* goal = nullptr;  // its object carries the animator state "ReachToGoal"
    std::vector<std::shared_ptr<const engine::Sprite>> goalSprites;  // by airline level - 1
    engine::SpriteRenderer* monster = nullptr;                       // the boss
    std::vector<std::shared_ptr<const engine::Sprite>> bossSprites;  // 0 is the very first boss
    engine::Template bossDisappearFx;
    // The x2 speed button's look, told whenever the boost starts or ends (true: it runs).
    std::function<void(bool showTime)> speedBtn;

    bool hasSpeedX2 = false;
    double lastBehitTime = -1;  // game time of the last punch
    int bossHitCount = 0;
    int bossHitThreshold = 0;
    double lastSaveHitCountTime = -1;
    bool isReplacingBoss = false;
    engine::Vec3 originalBossPos;

    void InitSlots();
    void SpawnASlot();
    void UpdatePosition();
    bool IsFull() const;
    void RunAPlane(const BigPartNumber& earning);
    void StopAPlane(const BigPartNumber& earning);
    void ShowGoalAnimation();
    void UpdateStartGoal();
    void UpdateState();
    void UpdateEarningSpeedText();
    engine::Routine PlayReplaceBossSequence();
    // The sum itself, shared with whoever reads it (the stats, the offline earnings); never a copy.
    const std::shared_ptr<BigWholeNumber>& EarningPerSec() const { return earningPerSec; }

    void FixedUpdate() override;
    // The hit count is stored at a pace while laps strike the boss, and whole whenever the game may
    // end: a pause, a quit.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The factor of the current airline level on lap coins and on the shown earnings.
    static float AirlineFactor();

  private:
    void ShowBoss(int index);

    std::shared_ptr<BigWholeNumber> earningPerSec = std::make_shared<BigWholeNumber>();
    float earningTextSize = 0;  // the text's own font size, before any shrinking
};

}  // namespace game
