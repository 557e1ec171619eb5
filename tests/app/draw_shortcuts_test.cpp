// The window's drawing shortcuts (one clear or none under the background, opaque pictures without
// blending, a nine-slice's pieces in one call) draw exactly the picture of the plain way: the real
// home scene, monsters standing and flying and a panel open, drawn both ways, pixel for pixel, in a
// window that fits the screen and in one with bars. The software renderer runs anywhere; OpenGL
// needs a display (ctest gives it one of its own, scripts/with-display, as
// window.draw_shortcuts_opengl).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_session.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/paint/image.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "framework/c_player_prefs.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_layout.hpp"
#include "platform/renderer_sdl.hpp"
#include "platform/window_sdl.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Case {
    const char* name;
    const char* renderer;
    int width, height;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class DrawShortcutsTest : public ::testing::TestWithParam<Case> {};

TEST_P(DrawShortcutsTest, DrawTheSamePixelsAsThePlainWay) {
    const Case& c = GetParam();
    const std::string gl = c.renderer;
    if (gl != "software") {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "OpenGL needs a display";
        unsetenv("SDL_VIDEODRIVER");
    } else {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    std::string error;
    platform::SdlWindow::Options wo;
    wo.vsync = false;
    wo.width = c.width;
    wo.height = c.height;
    wo.renderer = c.renderer;
    auto window = platform::SdlWindow::Open(wo, &error);
    ASSERT_TRUE(window) << error;
    ASSERT_EQ(window->rendererName(), c.renderer);

    testing_support::TempDir dir;
    engine::SteppedDeviceClock clock;
    app::SessionOptions o;
    o.saveDir = (dir / "save").string();
    o.seed = 7;
    o.headless = true;
    auto owned = std::make_unique<platform::SdlRenderer>(window->renderer());
    platform::SdlRenderer* renderer = owned.get();
    renderer->SetInlineIcons(game::InlineIconPaths());
    renderer->SetClearColor(engine::Color::Rgba8(96, 170, 92));
    app::GameSession session(o, std::move(owned), std::make_unique<engine::HeadlessAudio>(), &clock);
    CPlayerPrefs::useRijndael(true);  // stored as the home scene reads it
    Quorlan::Utils::SetNumOfSlot(2);
    session.Start();
    session.Frame(1.0 / 60);
    game::HomeController* home = game::HomeController::instance;
    for (int i = 0; i < 4; ++i) {
        const int id = GameConfigs::intance->tierToMonsterData.at(1 + i).front().id;
        game::Plane* m = home->SpawnAPlane(id, home->parkingManager->GetPlace(i), false);
        if (m && i < 2) m->StartFly();
    }
    for (int i = 0; i < 120; ++i) session.Frame(1.0 / 60);

    auto draw = [&](bool shortcuts) {
        renderer->SetShortcuts(shortcuts ? platform::SdlRenderer::Shortcuts{}
                                         : platform::SdlRenderer::Shortcuts{false, false, false});
        // The same moment twice over: what an earlier frame left must not show either.
        session.engine().renderer().Render(session.engine());
        session.engine().renderer().Render(session.engine());
        auto img = window->ReadPixels();
        EXPECT_TRUE(img);
        return img ? *img : engine::Image();
    };
    auto expectSame = [&](const char* what) {
        const engine::Image plain = draw(false), quick = draw(true);
        ASSERT_EQ(plain.width, quick.width);
        ASSERT_EQ(plain.height, quick.height);
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x)
                for (int k = 0; k < 3; ++k)
                    if (plain.pixel(x, y)[k] != quick.pixel(x, y)[k]) {
                        if (differ++ == 0) firstX = x, firstY = y;
                        break;
                    }
        EXPECT_EQ(differ, 0) << what << ": first at " << firstX << "," << firstY;
    };
    expectSame("the board and the battle");
    home->ShowCareerDialog();
    for (int i = 0; i < 60; ++i) session.Frame(1.0 / 60);
    ASSERT_TRUE(home->career->IsShown());
    expectSame("a panel open");
    session.Quit();
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawShortcutsTest,
                         ::testing::Values(Case{"software", "software", 1280, 720},
                                           Case{"software_with_bars", "software", 1000, 720},
                                           Case{"opengl", "opengl", 1280, 720},
                                           Case{"opengl_with_bars", "opengl", 1280, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
