#include "game/board/plane.hpp"

#include <cmath>
#include <string>

#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/tween.hpp"
#include "framework/sound.hpp"
#include "framework/timer.hpp"
#include "game/actions/board_actions.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/battle/lap_rules.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/board_revision.hpp"
#include "game/board/drag_lift.hpp"
#include "game/board/merge_rules.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/progression/player_level.hpp"
#include "game/scenes/draw_order.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {

void Plane::Init(int id) {
    GameConfigs* configs = GameConfigs::intance;
    if (id == 0) {
        engine::Log().error("monsterId 0!!!!!!");
        id = 1;
    }
    if (!configs->monsterIdToMonsterData.count(id)) {
        // Monster 1 stands in for a lost id, but our tables need not have it (nor a board saved by
        // another version the monster it names): the face of tier 1 takes over.
        const int face = configs->tierToMonsterData.at(1).front().id;
        engine::Log().error("Monster {} is not in the monster table; monster {} takes its place", id, face);
        id = face;
    }
    monsterId = id;
    BoardRevision::Bump();
    tierConfigData = configs->GetTierData(configs->monsterIdToMonsterData.at(id).tier);
    tier = tierConfigData.tier;
    earnings = BigPartNumber(tierConfigData.earning, tierConfigData.earningthousand);
    speed = tierConfigData.speed;
    auto sprite = engine().resources().LoadSprite("Monsters/" + std::to_string(monsterId));
    if (monsterSprite) monsterSprite->sprite = sprite;
    halfHeight = 0.37f * sprite->worldSize().y / 2;
}

engine::Vec3 Plane::StandingPoint(const ParkingPlace* place) const {
    return place->transform().position() + engine::Vec3(0, halfHeight, 0);
}

void Plane::PutBack() {
    engine().tweens().KillAll(gameObject());
    transform().localPosition = {0, halfHeight, 0};
}

void Plane::SetSorting(int order) {
    if (monsterSprite) monsterSprite->sortingOrder = order;
}

Plane::Landing Plane::WouldLand(engine::Vec3 p) const {
    HomeController* home = HomeController::instance;
    ParkingPlace* nearPlace = home->parkingManager->GetNearestPlace(p.xy());
    if (nearPlace && nearPlace != parkingPlace) {
        // A box, a place kept for a merge's result, or a monster in the middle of a merge sends
        // the monster back.
        const Plane* other = nearPlace->GetPlane();
        const bool takes = nearPlace->IsEmpty() || (other && !other->merging);
        return {takes ? nearPlace : nullptr, false};
    }
    const bool boardSide = p.x >= home->slotManager->transform().position().x + 1;
    return {nullptr, boardSide && home->deleteBin &&
                         engine::Vec3::Distance(p, home->deleteBin->transform.position()) < 0.5f};
}

void Plane::Lift() {
    if (DragLift::instance) {
        DragLift::instance->Lift(monsterSprite);
        const Landing l = WouldLand(transform().position());
        DragLift::instance->Aim(l.place, l.bin);
    }
    if (parkingPlace) parkingPlace->SetMonsterAway(true);
}

void Plane::LetGo() {
    if (DragLift::instance && DragLift::instance->IsHolding()) DragLift::instance->Drop();
    if (parkingPlace) parkingPlace->SetMonsterAway(false);
}

void Plane::OnPointerDrag(const engine::PointerEvent& e) {
    if (merging || flying || HomeController::instance->IsDialogShowed()) return;
    // A monster still sliding from a swap is taken out of its slide by the finger.
    engine().tweens().KillAll(gameObject());
    transform().SetPosition({e.world.x, e.world.y, 0});
    SetSorting(draw::kDragged);
    Lift();
}

void Plane::OnPointerUp(const engine::PointerEvent&) {
    OnRelease();
}

void Plane::OnRelease() {
    HomeController* home = HomeController::instance;
    if (merging) return;
    LetGo();
    if (home->IsDialogShowed()) {
        // A panel that opened during the drag must not strand the monster off its place.
        PutBack();
        SetSorting(draw::kMonster);
        return;
    }
    if (flying) {
        OnClickOnFlyingPlaneSlot();
        SetSorting(draw::kMonster);
        return;
    }
    const engine::Vec3 p = transform().position();
    ParkingPlace* nearPlace = home->parkingManager->GetNearestPlace(p.xy());
    if (nearPlace && nearPlace != parkingPlace) {
        if (nearPlace->IsEmpty())
            OnDropPlaneOnAnEmptySlot(nearPlace);
        else
            OnDropPlaneOnASlotWithAPlane(nearPlace);
    } else if (p.x >= home->slotManager->transform().position().x + 1) {
        if (WouldLand(p).bin) {
            DismantlePlane();
            return;
        }
        PutBack();
    } else if (Attempt(SendToBattle{this})) {
        Sound::PlayEffect(Sound::Others::Start);
    } else {
        PutBack();
    }
    SetSorting(draw::kMonster);
}

void Plane::OnDropPlaneOnAnEmptySlot(ParkingPlace* nearPlace) {
    if (!Attempt(MoveMonster{this, nearPlace})) PutBack();
}

void Plane::SettleOn(ParkingPlace* nearPlace) {
    parkingPlace->SetPlane(nullptr);
    parkingPlace = nearPlace;
    nearPlace->SetPlane(this);
    gameObject()->SetParent(nearPlace->gameObject());
    transform().localPosition = {0, halfHeight, 0};
}

void Plane::OnDropPlaneOnASlotWithAPlane(ParkingPlace* nearPlace) {
    if (Attempt(MergeMonsters{this, nearPlace}) || Attempt(SwapMonsters{this, nearPlace})) return;
    // A gift box, a place kept for a merge's result, or a monster in the middle of a merge.
    PutBack();
    Sound::PlayEffect(Sound::Others::Unswap);
}

void Plane::MergeWith(ParkingPlace* nearPlace, Plane* plane2) {
    if (plane2->flying) {
        merging = plane2->merging = true;
        StartRoutine(CallBackFlyingPlaneThenMerge(nearPlace, engine::WeakOf(plane2)));
    } else {
        PlayMergePlanes(nearPlace, plane2);
    }
}

void Plane::SwapWith(ParkingPlace* nearPlace) {
    Plane* plane2 = nearPlace->GetPlane();
    ParkingPlace* oldPlace = parkingPlace;
    parkingPlace = nearPlace;
    nearPlace->SetPlane(this);
    gameObject()->SetParent(nearPlace->gameObject());
    transform().localPosition = {0, halfHeight, 0};
    plane2->MoveToPlace(oldPlace);
}

void Plane::MoveToPlace(ParkingPlace* newPlace) {
    parkingPlace = newPlace;
    newPlace->SetPlane(this);
    gameObject()->SetParent(newPlace->gameObject(), true);
    // A slide still under way from an earlier swap would pull the monster to its old target.
    engine().tweens().KillAll(gameObject());
    engine().tweens().MoveToAtSpeed(gameObject(), StandingPoint(newPlace), speed * 3);
}

engine::Routine Plane::CallBackFlyingPlaneThenMerge(ParkingPlace* nearPlace, engine::Weak<Plane> plane2) {
    // A copy already on its way home (called back by a tap) gave its slot back then: freeing it
    // again would free another monster's slot. It still hurries, to land before the merge.
    FlyPlane* copy = plane2->flyPlane.get();
    const bool holdsSlot = copy && !copy->returning;
    if (copy) copy->Return(kFlyingReturnTime);
    if (holdsSlot) HomeController::instance->slotManager->StopAPlane(plane2->GetEarningPerSecond());
    if (parkingPlace) parkingPlace->SetMonsterAway(true);
    engine().tweens().Jump(gameObject(), StandingPoint(nearPlace), 0.2f, 1, kFlyingReturnTime);
    co_await engine::WaitSeconds{kFlyingReturnTime + 0.01};
    if (Plane* partner = plane2.get()) {
        PlayMergePlanes(nearPlace, partner);
    } else {
        merging = false;
        if (parkingPlace) parkingPlace->SetMonsterAway(false);
        PutBack();
    }
}

void Plane::PlayMergePlanes(ParkingPlace* nearPlace, Plane* plane2) {
    HomeController* home = HomeController::instance;
    merging = true;
    engine().tweens().KillAll(gameObject());
    transform().SetPosition(StandingPoint(nearPlace));
    if (!Quorlan::Utils::IsGuideDone()) {
        Quorlan::Utils::SetMergedPlane();
        if (home->guideManager) {
            home->guideManager->HideGuides();
            home->guideManager->UpdateAfter(1);
        }
    }
    // The monster now merges on the other place: its own place has no monster to label.
    if (parkingPlace) parkingPlace->SetMonsterAway(true);
    if (mergeItem1 && monsterSprite) mergeItem1->sprite = monsterSprite->sprite;
    if (mergeItem2 && plane2->monsterSprite) mergeItem2->sprite = plane2->monsterSprite->sprite;
    if (animator) animator->Play("Merge");
    if (monsterSprite) monsterSprite->SetEnabled(false);

    const int partnerId = plane2->monsterId;
    nearPlace->SetPlane(nullptr);
    scene()->Destroy(plane2->gameObject());

    // The place holds the result from now on, as far as a save is concerned: both monsters' worth.
    const MergeOutcome merged = Merge(tier);
    const int resultId = merged.resultId;
    nearPlace->KeepForMerge(this, resultId);
    Timer::Schedule(this, kMergeTime, [this, nearPlace, resultId] { FinishMerge(nearPlace, resultId); });

    if (merged.newTier)
        home->ShowMergeNewPlane(resultId, monsterId, partnerId);
    else
        Sound::PlayEffect(Sound::Others::Merge);
    if (home->playerLevel) home->playerLevel->UpdateProgress(merged.points);
}

void Plane::FinishMerge(ParkingPlace* nearPlace, int resultId) {
    parkingPlace->SetPlane(nullptr);
    HomeController::instance->SpawnAPlane(resultId, nearPlace, true);
    scene()->Destroy(gameObject());
}

void Plane::DismantlePlane() {
    const SellMonster sell{this};
    if (Refused(sell.Check())) {
        PutBack();
        return;
    }
    HomeController* home = HomeController::instance;
    Sound::PlayEffect(Sound::Others::Goal);
    const engine::Vec3 at = home->deleteBin ? home->deleteBin->transform.position() : transform().position();
    sell.Run();
    home->ShowCoinEffect(at);
}

void Plane::Remove() {
    parkingPlace->SetPlane(nullptr);
    scene()->Destroy(gameObject());
}

BigPartNumber Plane::GetEarningPerSecond() const {
    return GameConfigs::intance->GetEarningPerSec(tier);
}

FlyPlane* Plane::SpawnAPlane() {
    engine::GameObject* o = scene()->Instantiate(flyPlanePrefab);
    if (!o) return nullptr;
    o->transform.localPosition = {};
    o->transform.localScale = engine::Vec3(kFlyingScale, kFlyingScale, kFlyingScale);
    auto* copy = o->GetComponent<FlyPlane>();
    if (!copy) return nullptr;
    copy->plane = engine::WeakOf(this);
    copy->Init(monsterId);
    return copy;
}

void Plane::StartFly() {
    // A launch that comes late (a restored flyer, 0.5 s apart) may find its monster already out,
    // in the middle of a merge, or every slot taken meanwhile: it stays standing, since a flyer
    // without a slot would be one too many on the road, and one whose monster merges away would
    // keep its slot for good. It comes with no toast, as no player asked for it.
    const SendToBattle send{this};
    if (const Verdict v = send.Check(); !v) {
        if (v.shown())
            engine::Log().warn("Monster {} on place {} stays standing: every battle slot is taken", monsterId,
                               parkingPlace ? parkingPlace->GetPlaceIndex() : -1);
        return;
    }
    send.Run();
}

void Plane::Launch() {
    HomeController* home = HomeController::instance;
    if (!Quorlan::Utils::IsGuideDone()) {
        Quorlan::Utils::SetRunnedPlane();
        if (home->guideManager) {
            home->guideManager->HideGuides();
            home->guideManager->UpdateAfter(3);
        }
    }
    flying = true;
    FlyPlane* copy = SpawnAPlane();
    flyPlane = engine::WeakOf(copy);
    BoardRevision::Bump();
    if (copy) {
        copy->transform().SetPosition(home->slotManager->transform().position());
        copy->FlyARound();
    }
    PutBack();
    if (monsterSprite) monsterSprite->color = {1, 1, 1, 0.5f};
    home->slotManager->RunAPlane(GetEarningPerSecond());
}

void Plane::StartFlyInSecond(float time) {
    Timer::Schedule(this, time, [this] { StartFly(); });
}

void Plane::OnClickOnFlyingPlaneSlot() {
    Attempt(CallBack{this});
}

void Plane::FinishRound() {
    Sound::PlayEffect(Sound::Others::Goal);
    // The airline pays on every lap; the boost only makes the laps quicker.
    const BigPartNumber coins = LapPay(earnings, RunSlotManager::AirlineFactor());
    ReceiveCoins(coins, false);
    RunSlotManager::onLapPaid.Emit({parkingPlace ? parkingPlace->GetPlaceIndex() : -1, coins});
    HomeController::instance->slotManager->ShowGoalAnimation();
}

void Plane::OnCompleteReturn() {
    if (monsterSprite) monsterSprite->color = engine::Color::White();
    flying = false;
    BoardRevision::Bump();
}

void Plane::OnDestroy() {
    BoardRevision::Bump();  // every handle to it reads empty now: its place holds nothing
}

}  // namespace game
