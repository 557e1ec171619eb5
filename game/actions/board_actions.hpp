#pragma once
#include "economy/big_part_number.hpp"
#include "game/actions/player_action.hpp"
#include "game/actions/wallet.hpp"

namespace game {

class GiftBox;
class ParkingPlace;
class Plane;

// The toasts of the board.
constexpr const char* kNoSpaceToast = "No more parking space!";
constexpr const char* kSlotsFullToast = "All battle slots taken!";
constexpr const char* kNoCoinsToast = "Not enough coins!";
constexpr const char* kNoRubiesToast = "Not enough rubies!";

// The price of the next monster of a tier: rubies for the tiers sold for them, coins otherwise.
Price MonsterPrice(int tier);
// After a purchase: two rubies more, or the coins times one plus the increase rate.
void RaiseMonsterPrice(int tier);
// A purchase of a monster of a tier paid for: its price debited and raised for the next one. The
// board's part (the place, the box) is BuyMonster's; the career simulator pays through this too.
void PayForMonster(int tier);

// A monster bought onto the first free place: from the buy button (standing), from the shop (in a
// gift box), or given by an advert or the guide (free).
struct BuyMonster {
    int monsterId = 0;
    bool inBox = false;
    bool free = false;
    Verdict Check() const;
    void Run() const;
};

// A tap on a gift box (or its automatic opening): it opens, and its monster takes the place half a
// second later.
struct OpenBox {
    GiftBox* box = nullptr;
    Verdict Check() const;
    void Run() const;
};

// A monster dropped on an empty place moves there.
struct MoveMonster {
    Plane* monster = nullptr;
    ParkingPlace* to = nullptr;
    Verdict Check() const;
    void Run() const;
};

// A monster dropped on another of its own tier, below the top one, merges with it into one of the
// next tier (a flying partner is called back first).
struct MergeMonsters {
    Plane* monster = nullptr;
    ParkingPlace* onto = nullptr;
    Verdict Check() const;
    void Run() const;
};

// A monster dropped on another that it cannot merge with trades places with it.
struct SwapMonsters {
    Plane* monster = nullptr;
    ParkingPlace* onto = nullptr;
    Verdict Check() const;
    void Run() const;
};

// A monster dropped in the bin is sold for SellPrice.
struct SellMonster {
    Plane* monster = nullptr;
    Verdict Check() const;
    void Run() const;
};

// A monster dropped on the road flies laps in a battle slot.
struct SendToBattle {
    Plane* monster = nullptr;
    Verdict Check() const;
    void Run() const;
};

// A flying monster tapped comes home and gives its slot back at once.
struct CallBack {
    Plane* monster = nullptr;
    Verdict Check() const;
    void Run() const;
};

}  // namespace game
