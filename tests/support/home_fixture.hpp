#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/signal_journal.hpp"
#include "framework/toast.hpp"
#include "tests/support/test_services.hpp"

class GameConfigs;

namespace game {
class GiftBox;
class HomeController;
class ParkingManager;
class ParkingPlace;
class Plane;
}  // namespace game

namespace testing_support {

// The home scene, headless, on the services of a fresh install (empty in-memory stores, the
// cipher on), with a fixed seed, the tables the game ships and the framework's run-long objects
// (sound, music, toast, dialogs). Set stored values first (the stores are live from the start),
// then StartHome().
class HomeTest : public ::testing::Test, protected TestServices {
  protected:
    static constexpr unsigned kSeed = 7;
    HomeTest();
    // With a renderer of the test's own (one that says it draws pictures, for what only moves
    // pictures).
    explicit HomeTest(std::unique_ptr<engine::RenderBackend> renderer);
    ~HomeTest() override;

    // Builds the home scene and runs its first frame (the start of every component).
    void StartHome();
    void Frames(int n);
    void Seconds(double s);

    game::HomeController& home() const;
    game::ParkingManager& board() const;
    game::ParkingPlace& place(int index) const;
    game::Plane* monster(int index) const;  // the monster on a place, or nullptr
    game::GiftBox* box(int index) const;

    // A monster of the tier, the first of its tier in the table.
    static int MonsterOfTier(int tier);
    static int TierCount();
    // Puts a monster (straight from the factory) on a place.
    game::Plane* Put(int placeIndex, int monsterId);
    game::GiftBox* PutBox(int placeIndex, int monsterId);

    // A finger on the world: press on the monster of place `from`, drag, release at `to`.
    void DragTo(int from, engine::Vec3 to);
    void DragToPlace(int from, int to);
    void Tap(engine::Vec3 at);
    void PressAt(engine::Vec3 at);
    void MoveTo(engine::Vec3 at);
    void Release();

    engine::Vec3 PlacePoint(int index) const;
    engine::Vec3 BinPoint() const;
    engine::Vec3 BattlePoint() const;

    // Sounds played and toasts shown since the last call.
    std::vector<std::string> TakeSounds();
    std::vector<std::string> TakeToasts();

    // The board's rules that must always hold: no place holds both a monster and a box, every
    // monster stands on its own place, and the places know their monsters and boxes.
    void ExpectBoardSound() const;
    int MonsterCount() const;
    // Positions equal to float noise.
    static void ExpectAt(engine::Vec3 have, engine::Vec3 want);
    std::string CoinText() const;

    std::unique_ptr<GameConfigs> configs;  // the shipped tables
    engine::Engine engine;

  private:
    engine::SignalJournal<Toast::Shown> toasts_{Toast::onShown};
};

}  // namespace testing_support
