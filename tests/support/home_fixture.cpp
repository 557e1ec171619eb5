/*
 * Drives the home scene inside a test: it sets the scene up, works it with a pretend finger and
 * reads back what came of it. The constructors only prepare services, tables and the scene's
 * registration; StartHome() does the loading, and the board accessors and gestures depend on it.
 * Gestures turn world points into screen points, queue them and run a frame for each step, while
 * sounds and toasts pile up until a Take call empties them.
 */
#include "tests/support/home_fixture.hpp"

#include <utility>

#include "economy/big_whole_number.hpp"
#include "economy/config_rows.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "framework/framework_objects.hpp"
#include "framework/toast.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_scene.hpp"

namespace testing_support {

HomeTest::HomeTest() : HomeTest(nullptr) {}

// Registering builds nothing yet, which leaves a test room to fill the stores before StartHome().
// The tables are declared ahead of the engine, so they are destroyed after it.
HomeTest::HomeTest(std::unique_ptr<engine::RenderBackend> renderer)
    : configs(std::make_unique<GameConfigs>()), engine(std::move(renderer), nullptr) {
    InstallServices(engine);
    EXPECT_TRUE(configs->IsLoaded()) << "the shipped tables do not load";
    configs->SetSeed(kSeed);
    engine.RegisterScene(0, "Home", game::BuildHomeScene);
}

// Defined here because deleting the tables needs the full GameConfigs type, which the header only
// declares.
HomeTest::~HomeTest() = default;

// The frame comes before the two Take calls, so whatever the start itself plays or shows is
// dropped and a test sees only what follows.
void HomeTest::StartHome() {
    engine.LoadScene(0);
    FrameworkObjects::Build(*engine.scene());
    Frames(1);
    TakeSounds();
    TakeToasts();
}

void HomeTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
}

void HomeTest::Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20, where truncation
    // alone would run 19.
    Frames(static_cast<int>(s * 60 + 0.5));
}

game::HomeController& HomeTest::home() const {
    return *game::HomeController::instance;
}
game::ParkingManager& HomeTest::board() const {
    return *home().parkingManager;
}
game::ParkingPlace& HomeTest::place(int index) const {
    return *board().GetPlace(index);
}
game::Plane* HomeTest::monster(int index) const {
    return place(index).GetPlane();
}
game::GiftBox* HomeTest::box(int index) const {
    return place(index).GetBox();
}

int HomeTest::MonsterOfTier(int tier) {
    return GameConfigs::intance->tierToMonsterData.at(tier).front().id;
}

int HomeTest::TierCount() {
    return static_cast<int>(GameConfigs::intance->tierConfig.dataArray.size());
}

game::Plane* HomeTest::Put(int placeIndex, int monsterId) {
    return home().SpawnAPlane(monsterId, &place(placeIndex), false);
}

game::GiftBox* HomeTest::PutBox(int placeIndex, int monsterId) {
    return home().SpawnABox(monsterId, &place(placeIndex));
}

engine::Vec3 HomeTest::PlacePoint(int index) const {
    return place(index).transform().position();
}
engine::Vec3 HomeTest::BinPoint() const {
    return home().deleteBin->transform.position();
}
engine::Vec3 HomeTest::BattlePoint() const {
    return home().slotManager->transform().position();
}

void HomeTest::PressAt(engine::Vec3 at) {
    engine.input().QueuePointerDown(engine.camera().WorldToScreen(at));
    Frames(1);
}

void HomeTest::MoveTo(engine::Vec3 at) {
    engine.input().QueuePointerMove(engine.camera().WorldToScreen(at));
    Frames(1);
}

// Lifts the finger at the pointer's current position, so a drag ends where the last move left it.
void HomeTest::Release() {
    engine.input().QueuePointerUp(engine.input().pointerScreen());
    Frames(1);
}

void HomeTest::Tap(engine::Vec3 at) {
    PressAt(at);
    Release();
}

// Place `from` must hold a monster. The start is copied before the press, so the path stays fixed
// even if the monster moves. Moves go to 1/4, 1/2, 3/4 and all of the way, making six frames with
// press and release.
void HomeTest::DragTo(int from, engine::Vec3 to) {
    const engine::Vec3 start = monster(from)->transform().position();
    PressAt(start);
    for (int i = 1; i <= 4; ++i) MoveTo(engine::Vec3::Lerp(start, to, static_cast<float>(i) / 4));
    Release();
}

void HomeTest::DragToPlace(int from, int to) {
    DragTo(from, PlacePoint(to));
}

std::vector<std::string> HomeTest::TakeSounds() {
    std::vector<std::string> names;
    // Looped entries are taken out as well but not returned, so a later call does not see them
    // either.
    for (auto& p : static_cast<engine::HeadlessAudio&>(engine.audio()).TakePlayed())
        if (!p.loop) names.push_back(p.name);
    return names;
}

std::vector<std::string> HomeTest::TakeToasts() {
    std::vector<std::string> texts;
    for (auto& t : toasts_.Take()) texts.push_back(t.text);
    return texts;
}

// An empty place passes, and the checks carry on after a failure, so one run reports every broken
// place.
void HomeTest::ExpectBoardSound() const {
    for (game::ParkingPlace* p : board().places) {
        game::Plane* plane = p->GetPlane();
        EXPECT_FALSE(plane && p->GetBox()) << "place " << p->index << " holds a monster and a box";
        if (plane) {
            EXPECT_EQ(plane->parkingPlace, p) << "the monster on place " << p->index << " belongs elsewhere";
            EXPECT_EQ(plane->gameObject()->parent(), p->gameObject()) << "place " << p->index;
        }
        if (game::GiftBox* b = p->GetBox()) {
            EXPECT_EQ(b->parkPlace, p) << "place " << p->index;
        }
    }
}

int HomeTest::MonsterCount() const {
    int n = 0;
    for (game::ParkingPlace* p : board().places) n += p->GetPlane() != nullptr;
    return n;
}

// Compares x and y only; a difference in z passes.
void HomeTest::ExpectAt(engine::Vec3 have, engine::Vec3 want) {
    EXPECT_NEAR(have.x, want.x, 1e-4);
    EXPECT_NEAR(have.y, want.y, 1e-4);
}

std::string HomeTest::CoinText() const {
    return CurrencyController::GetCurCoin()->ToString();
}

}  // namespace testing_support
