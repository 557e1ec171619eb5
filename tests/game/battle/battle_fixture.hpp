#pragma once
#include <vector>

#include "engine/runtime/signal_journal.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"

namespace testing_support {

// The home scene with the battle in view: sending monsters, watching the laps they are paid for.
class BattleTest : public HomeTest {
  protected:
    game::RunSlotManager& battle() const { return *home().slotManager; }
    game::FlyPlane* copyOf(int placeIndex) const { return monster(placeIndex)->flyPlane.get(); }

    // A monster of the tier on the place, sent to battle by a finger.
    game::Plane* Send(int placeIndex, int tier = 1) {
        game::Plane* m = monster(placeIndex) ? monster(placeIndex) : Put(placeIndex, MonsterOfTier(tier));
        DragTo(placeIndex, BattlePoint());
        return m;
    }

    // Runs frames until a lap is paid (at most `limit` seconds); the game time it was paid at, or -1.
    double UntilLap(double limit = 30) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            Frames(1);
            if (!laps_.items().empty()) {
                laps_.Clear();
                return engine.time();
            }
        }
        return -1;
    }

    // The laps paid since the last call.
    std::vector<game::RunSlotManager::PaidLap> Laps() { return laps_.Take(); }

    // The length of one lap of the road.
    double RoadLength() const {
        const engine::ScenePath* road = engine.scene()->path("Road");
        double length = 0;
        for (size_t i = 0; i < road->nodes.size(); ++i)
            length += engine::Vec3::Distance(road->nodes[i], road->nodes[(i + 1) % road->nodes.size()]);
        return length;
    }

  private:
    engine::SignalJournal<game::RunSlotManager::PaidLap> laps_{game::RunSlotManager::onLapPaid};
};

}  // namespace testing_support
