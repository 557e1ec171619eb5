#pragma once
#include "economy/big_part_number.hpp"
#include "economy/config_rows.hpp"
#include "engine/runtime/animator.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/scene.hpp"

namespace game {

class FlyPlane;
class ParkingPlace;

// One monster on the board: dragged by the player and, on release, moved, swapped, merged, sold,
// sent to battle or put back, by where it is let go.
class Plane : public engine::Component {
  public:
    // Monsters stand on the board at this scale: their pictures, one unit square, then just fit a
    // place of the grid. Their flying copies are smaller, to fit the road's lane.
    static constexpr float kScale = 1.1f;
    static constexpr float kFlyingScale = 0.6f;
    static constexpr float kMergeTime = 0.5f;         // from the drop to the result
    static constexpr float kFlyingReturnTime = 0.3f;  // a flying partner's quick way home

    int monsterId = 0;
    int tier = 0;
    BigPartNumber earnings;
    float speed = 0;
    bool flying = false;
    ParkingPlace* parkingPlace = nullptr;
    // The monster's picture, on a child object of its own so that it may breathe while the
    // monster's object keeps the place the rules give it.
    engine::SpriteRenderer* monsterSprite = nullptr;
    engine::Template flyPlanePrefab;
    engine::SpriteRenderer* mergeItem1 = nullptr;
    engine::SpriteRenderer* mergeItem2 = nullptr;
    engine::Animator* animator = nullptr;  // states "Merge" and "MergeDone"
    float halfHeight = 0;
    engine::Weak<FlyPlane> flyPlane;
    TierConfigData tierConfigData;

    void Init(int id);
    // From the drop of a merge until its result stands: the monster can be neither dragged nor
    // dropped upon.
    bool IsMerging() const { return merging; }

    void OnDropPlaneOnAnEmptySlot(ParkingPlace* nearPlace);
    void OnDropPlaneOnASlotWithAPlane(ParkingPlace* nearPlace);
    engine::Routine CallBackFlyingPlaneThenMerge(ParkingPlace* nearPlace, engine::Weak<Plane> plane2);
    void PlayMergePlanes(ParkingPlace* nearPlace, Plane* plane2);
    void MoveToPlace(ParkingPlace* newPlace);
    void DismantlePlane();
    BigPartNumber GetEarningPerSecond() const;
    FlyPlane* SpawnAPlane();

    // Flight: sent to a battle slot, a lap paid, called back, landed.
    void StartFly();
    void StartFlyInSecond(float time);
    void OnClickOnFlyingPlaneSlot();
    void OnCompleteReturn();
    void FinishRound();

    // Stands on its place again: local position (0, halfHeight, 0).
    void PutBack();
    engine::Vec3 StandingPoint(const ParkingPlace* place) const;

    void OnPointerDrag(const engine::PointerEvent& e) override;
    void OnDestroy() override;
    void OnPointerUp(const engine::PointerEvent& e) override;

  private:
    // The steps of the player's actions (board_actions), run once their checks have passed.
    friend struct MoveMonster;
    friend struct MergeMonsters;
    friend struct SwapMonsters;
    friend struct SellMonster;
    friend struct SendToBattle;
    void SettleOn(ParkingPlace* place);
    void SwapWith(ParkingPlace* place);
    void MergeWith(ParkingPlace* place, Plane* partner);
    void Launch();
    void Remove();

    // Where a release at `p` would take the monster: a place it moves, swaps or merges onto, the
    // bin, or neither (back home, or to battle).
    struct Landing {
        ParkingPlace* place = nullptr;
        bool bin = false;
    };
    Landing WouldLand(engine::Vec3 p) const;
    void SetSorting(int order);
    void Lift();
    void LetGo();
    void OnRelease();
    void FinishMerge(ParkingPlace* nearPlace, int resultId);

    bool merging = false;
};

}  // namespace game
