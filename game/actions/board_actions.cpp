/*
 * Carries out the player's moves on the board: buying, opening, moving, merging, swapping,
 * selling, and sending to battle and back. Each action's Check settles everything its Run depends
 * on, so Run uses pointers and table rows without testing them again and must follow a passed
 * Check at once. Idle and Partner hold the conditions that several checks share, and Home gives
 * the scene only when both of its managers exist. Refusals that the player should see carry a
 * toast; the others are quiet.
 */
#include "game/actions/board_actions.hpp"

#include <string>

#include "economy/config_rows.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "framework/timer.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/merge_rules.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {
namespace {

using Quorlan::Utils;

const Verdict kNoHome = Verdict::Quietly("the home scene is not running");

// Null also while either manager is missing, so callers that get a scene may use both without a
// test.
HomeController* Home() {
    HomeController* home = HomeController::instance;
    return home && home->parkingManager && home->slotManager ? home : nullptr;
}

// A monster that the player may take up: neither merging nor out in battle.
Verdict Idle(const Plane* monster) {
    if (!monster) return Verdict::Quietly("there is no monster");
    if (monster->IsMerging()) return Verdict::Quietly("the monster is merging");
    if (monster->flying) return Verdict::Quietly("the monster is out in battle");
    return Verdict::Yes();
}

// The monster on `onto` that `monster` may be dropped upon.
Verdict Partner(const Plane* monster, const ParkingPlace* onto) {
    if (Verdict idle = Idle(monster); !idle) return idle;
    // Refusing the monster's own place also keeps it from being paired with itself.
    if (!onto || onto == monster->parkingPlace) return Verdict::Quietly("there is no other place");
    // Only a merging partner is ruled out below; one that is out in battle still counts, unlike
    // `monster` itself, which has to be idle.
    const Plane* other = onto->GetPlane();
    // A gift box, a place kept for a merge's result, or a monster in the middle of a merge.
    if (!other || other->IsMerging()) return Verdict::Quietly("the place holds no monster to meet");
    return Verdict::Yes();
}

}  // namespace

Price MonsterPrice(int tier) {
    // Tiers count from 1 and the price functions from 0, so tier 1 asks for index 0.
    const int k = tier - 1;
    if (Utils::UseRubyToBuyPlane(k)) return Price::Rubies(static_cast<float>(Utils::GetPriceRuby(k)));
    return Price::Coins(Utils::GetPrice(k));
}

void RaiseMonsterPrice(int tier) {
    const int k = tier - 1;
    if (Utils::UseRubyToBuyPlane(k))
        Utils::RaisePriceRuby(k);
    else
        Utils::RaisePrice(k);
}

void PayForMonster(int tier) {
    // Paid before the raise, since MonsterPrice reads the current price and would otherwise charge
    // the next one.
    Pay(MonsterPrice(tier));
    RaiseMonsterPrice(tier);
}

// ---- buying and opening ----

Verdict BuyMonster::Check() const {
    HomeController* home = Home();
    if (!home) return kNoHome;
    // Space is tested before money, so a player short of both is told about the space.
    if (!home->parkingManager->GetEmptyPlace()) return Verdict::No(kNoSpaceToast);
    const auto& monsters = GameConfigs::intance->monsterIdToMonsterData;
    const auto row = monsters.find(monsterId);
    // An unknown id has to stop here, because Run looks the row up with at(), which throws when it
    // is missing.
    if (row == monsters.end())
        return Verdict::Quietly("monster " + std::to_string(monsterId) + " is not in the monster table");
    // A free monster skips only the price; it still needs a place and a row in the table.
    if (free) return Verdict::Yes();
    return Afford(MonsterPrice(row->second.tier), kNoCoinsToast, kNoRubiesToast);
}

void BuyMonster::Run() const {
    HomeController* home = Home();
    ParkingPlace* place = home->parkingManager->GetEmptyPlace();
    if (!free) PayForMonster(GameConfigs::intance->monsterIdToMonsterData.at(monsterId).tier);
    // Follows the payment, which has already raised the price for the next purchase.
    home->UpdatePrice();
    if (inBox)
        home->SpawnABox(monsterId, place);
    else
        home->SpawnAPlane(monsterId, place, false);
}

Verdict OpenBox::Check() const {
    if (!box) return Verdict::Quietly("there is no box");
    // Keeps a second tap from scheduling another Release for the same box.
    if (box->opened) return Verdict::Quietly("the box is open already");
    return Verdict::Yes();
}

void OpenBox::Run() const {
    box->OpenBox();
    // The timer outlives this action, often a temporary, so the lambda copies the box pointer
    // instead of reaching it through `this`.
    GiftBox* opening = box;
    Timer::Schedule(opening, GiftBox::kReleaseDelay, [opening] { opening->Release(); });
}

// ---- moves on the board ----

Verdict MoveMonster::Check() const {
    if (Verdict idle = Idle(monster); !idle) return idle;
    if (!to || to == monster->parkingPlace) return Verdict::Quietly("there is no other place");
    if (!to->IsEmpty()) return Verdict::Quietly("the place is taken");
    return Verdict::Yes();
}

void MoveMonster::Run() const {
    monster->SettleOn(to);
}

Verdict MergeMonsters::Check() const {
    if (Verdict partner = Partner(monster, onto); !partner) return partner;
    if (Merges(monster->tier, onto->GetPlane()->tier)) return Verdict::Yes();
    // Merges has already said no, so this only picks the reason: tiers 3 and 4 differ, while two
    // equal tiers that do not merge must be the top one.
    if (onto->GetPlane()->tier != monster->tier) return Verdict::Quietly("the monsters' tiers differ");
    return Verdict::Quietly("the top tier does not merge");
}

void MergeMonsters::Run() const {
    monster->MergeWith(onto, onto->GetPlane());
}

Verdict SwapMonsters::Check() const {
    // Tiers are not compared, so a pair that could merge passes too; a caller that prefers the
    // merge has to try MergeMonsters first.
    return Partner(monster, onto);
}

void SwapMonsters::Run() const {
    monster->SwapWith(onto);
}

// ---- the bin and the battle ----

Verdict SellMonster::Check() const {
    if (Verdict idle = Idle(monster); !idle) return idle;
    if (!monster->parkingPlace) return Verdict::Quietly("the monster stands on no place");
    return Verdict::Yes();
}

void SellMonster::Run() const {
    // The price comes from the monster's tier, so it is worked out before the monster is removed.
    ReceiveCoins(SellPrice(monster->tier), true);
    monster->Remove();
}

Verdict SendToBattle::Check() const {
    if (Verdict idle = Idle(monster); !idle) return idle;
    HomeController* home = Home();
    if (!home) return kNoHome;
    if (home->slotManager->IsFull()) return Verdict::No(kSlotsFullToast);
    return Verdict::Yes();
}

void SendToBattle::Run() const {
    monster->Launch();
}

Verdict CallBack::Check() const {
    if (!monster) return Verdict::Quietly("there is no monster");
    const FlyPlane* copy = monster->flyPlane.get();
    if (!copy) return Verdict::Quietly("the monster is not out in battle");
    // A copy already returning is refused, so that one flight does not give its slot back twice.
    if (copy->returning) return Verdict::Quietly("the monster is on its way home already");
    if (!Home()) return kNoHome;
    return Verdict::Yes();
}

void CallBack::Run() const {
    monster->flyPlane.get()->Return();
    // Called as the return begins, without waiting for the monster to land.
    Home()->slotManager->StopAPlane(monster->GetEarningPerSecond());
}

}  // namespace game
