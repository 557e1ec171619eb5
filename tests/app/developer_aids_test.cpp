// The space key's free box is for developers: a window game of the release build ignores it unless
// started with --dev; the debug build and headless runs keep it.
#include <gtest/gtest.h>

#include "app/game_session.hpp"
#include "engine/runtime/ui.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Each row pairs one way of starting the game with whether the space key should give a box. The
// name becomes the test's suffix and its printed form.
struct Aids {
    const char* name;
    bool headless;
    bool dev;
    bool boxExpected;
};

void PrintTo(const Aids& c, std::ostream* os) {
    *os << c.name;
}

class DeveloperAidsTest : public ::testing::TestWithParam<Aids> {
  protected:
    // Steps the session in sixtieths of a second, so Frames(60) is one second of play. The session
    // is null until the test body makes it, so no frame can run before that.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->Frame(1.0 / 60);
    }

    // Members are destroyed in reverse order: the session goes first, while the clock it was given
    // by pointer and its save folder still exist.
    testing_support::TempDir dir;
    engine::SteppedDeviceClock clock;
    std::unique_ptr<app::GameSession> session;
};

TEST_P(DeveloperAidsTest, TheSpaceKeyGivesABoxOnlyWhereDevelopersPlay) {
    const Aids& c = GetParam();
    app::SessionOptions o;
    o.saveDir = (dir / "save").string();
    o.seed = 7;
    o.headless = c.headless;
    o.dev = c.dev;
    session = std::make_unique<app::GameSession>(o, std::make_unique<engine::HeadlessRenderer>(),
                                                 std::make_unique<engine::HeadlessAudio>(), &clock);
    session->Start();
    engine::Engine& e = session->engine();
    if (!c.headless) {
        // The window's first scene: press play as a player would, and wait for the home scene.
        Frames(1);
        engine::GameObject* play = e.scene()->Find("ButtonPlay");
        ASSERT_NE(play, nullptr);
        const engine::Rect r = play->GetComponent<engine::UIButton>()->CanvasRect();
        // Press and release fall in separate frames, both at the button's centre, so that the game
        // sees a full click. The second that follows leaves time for the scene change.
        e.input().QueuePointerDown({r.x + r.w / 2, r.y + r.h / 2});
        Frames(1);
        e.input().QueuePointerUp({r.x + r.w / 2, r.y + r.h / 2});
        Frames(60);
    }
    Frames(1);
    ASSERT_NE(game::HomeController::instance, nullptr);
    game::ParkingPlace* first = game::HomeController::instance->parkingManager->GetPlace(0);
    ASSERT_NE(first, nullptr);
    // The place must be empty beforehand, or a box that was already there would pass for one the
    // key gave.
    ASSERT_EQ(first->GetBox(), nullptr);
    e.input().QueueKeyDown(engine::Key::Space);
    Frames(1);
    // Comparing the two booleans tests both directions: a missing box fails where one is expected,
    // and a box fails where none is.
    EXPECT_EQ(first->GetBox() != nullptr, c.boxExpected);
}

// The plain window row expects app::kDebugBuild, so the same row demands a box in a debug build
// and none in a release build.
INSTANTIATE_TEST_SUITE_P(Cases, DeveloperAidsTest,
                         ::testing::Values(Aids{"WindowGame", false, false, app::kDebugBuild},
                                           Aids{"WindowGameWithDev", false, true, true},
                                           Aids{"Headless", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
