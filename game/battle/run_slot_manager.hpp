#pragma once
#include "economy/big_part_number.hpp"
#include "engine/runtime/object.hpp"

namespace game {

// The battle slots. Until the battle is built there is no free slot: a monster dropped on the
// battle side goes back with the "All battle slots taken!" toast.
class RunSlotManager : public engine::Component {
  public:
    int numRun = 0;

    void InitSlots() {}
    bool IsFull() const { return true; }
    void RunAPlane(const BigPartNumber&) {}
    void StopAPlane(const BigPartNumber&) {}
};

}  // namespace game
