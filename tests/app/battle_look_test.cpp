// The battle as the window draws it: the real game on SDL2's renderer (offscreen, drawn in
// software), looked at pixel by pixel. Each thing is found by drawing the same moment with and
// without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/paint/image.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"
#include "framework/c_player_prefs.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/battle/run_slot.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_layout.hpp"
#include "platform/renderer_sdl.hpp"
#include "platform/window_sdl.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Where two pictures of the same moment differ: the box around every pixel that changed.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int changed = 0;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Box Difference(const engine::Image& a, const engine::Image& b) {
    Box box;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto *p = a.pixel(x, y), *q = b.pixel(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 24) continue;
            box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
            ++box.changed;
        }
    return box;
}

class BattleLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        platform::SdlWindow::Options wo;
        wo.vsync = false;
        wo.software = true;
        window = platform::SdlWindow::Open(wo, &error);
        ASSERT_TRUE(window) << error;
        app::SessionOptions o;
        o.saveDir = (dir / "save").string();
        o.seed = 7;
        o.headless = true;
        auto renderer = std::make_unique<platform::SdlRenderer>(window->renderer());
        renderer->SetInlineIcons(game::InlineIconPaths());
        session = std::make_unique<app::GameSession>(o, std::move(renderer),
                                                     std::make_unique<engine::HeadlessAudio>(), &clock);
        CPlayerPrefs::useRijndael(true);  // stored as the home scene reads it
        Quorlan::Utils::SetNumOfSlot(4);
        session->Start();
        session->Frame(1.0 / 60);
        home = game::HomeController::instance;
        // Two of four monsters out on the road, well on their way.
        for (int i = 0; i < 4; ++i) {
            const int id = GameConfigs::intance->tierToMonsterData.at(1 + i).front().id;
            game::Plane* m = home->SpawnAPlane(id, home->parkingManager->GetPlace(i), false);
            if (i < 2) m->StartFlyInSecond(1.5f * i);
        }
        for (int i = 0; i < 240; ++i) session->Frame(1.0 / 60);
    }
    void TearDown() override {
        session.reset();
        window.reset();
    }

    // The current moment as drawn, without advancing the game.
    engine::Image Draw() {
        session->engine().renderer().Render(session->engine());
        auto img = window->ReadPixels();
        EXPECT_TRUE(img);
        return img ? *img : engine::Image();
    }
    template <class Change>
    Box DrawnBy(Change change) {
        const engine::Image with = Draw();
        change(false);
        const engine::Image without = Draw();
        change(true);
        return Difference(with, without);
    }
    game::Plane* Monster(int i) const { return home->parkingManager->GetPlace(i)->GetPlane(); }

    testing_support::TempDir dir;
    engine::SteppedDeviceClock clock;
    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<app::GameSession> session;
    game::HomeController* home = nullptr;
};

// A copy is drawn where it is, about as wide as the lane (80 logical pixels a unit here), whatever
// share of its picture its creature fills.
TEST_F(BattleLookTest, TheCopiesRunTheRoadAtTheLanesSize) {
    const engine::Camera& camera = session->engine().camera();
    for (int i = 0; i < 2; ++i) {
        game::FlyPlane* copy = Monster(i)->flyPlane.get();
        ASSERT_NE(copy, nullptr);
        const Box box = DrawnBy([&](bool on) { copy->monsterSprite->SetEnabled(on); });
        const engine::Vec2 at = camera.WorldToScreen(copy->transform().position());
        SCOPED_TRACE("copy " + std::to_string(i));
        EXPECT_GE(std::max(box.width(), box.height()), 52);
        EXPECT_LE(std::max(box.width(), box.height()), 72);
        EXPECT_NEAR((box.x0 + box.x1) / 2.0, at.x, 8);
        EXPECT_NEAR((box.y0 + box.y1) / 2.0, at.y, 8);
    }
}

// A monster in battle stays on its place half seen: half way between the opaque monster and the
// place beneath it.
TEST_F(BattleLookTest, AMonsterInBattleIsHalfSeenOnItsPlace) {
    game::Plane* m = Monster(0);
    ASSERT_TRUE(m->flying);
    const engine::Image half = Draw();
    m->monsterSprite->color.a = 1;
    const engine::Image opaque = Draw();
    m->monsterSprite->SetEnabled(false);
    const engine::Image gone = Draw();
    m->monsterSprite->SetEnabled(true);
    m->monsterSprite->color.a = 0.5f;
    const Box body = Difference(opaque, gone);
    ASSERT_GT(body.changed, 200);
    long off = 0, n = 0;
    for (int y = body.y0; y <= body.y1; ++y)
        for (int x = body.x0; x <= body.x1; ++x) {
            const auto *h = half.pixel(x, y), *o = opaque.pixel(x, y), *g = gone.pixel(x, y);
            if (std::abs(o[0] - g[0]) + std::abs(o[1] - g[1]) + std::abs(o[2] - g[2]) < 60) continue;
            for (int c = 0; c < 3; ++c) off += std::abs(h[c] - (o[c] + g[c]) / 2);
            n += 3;
        }
    ASSERT_GT(n, 0);
    EXPECT_LT(static_cast<double>(off) / n, 8);
}

// Taken slots and free ones look different, and each marker is a picture of some size.
TEST_F(BattleLookTest, TakenAndFreeSlotsAreTellableApart) {
    game::RunSlotManager* battle = home->slotManager;
    ASSERT_EQ(battle->listSlot.size(), 4u);
    ASSERT_EQ(battle->numRun, 2);
    const engine::Image img = Draw();
    std::vector<std::array<double, 3>> average;
    for (game::RunSlot* slot : battle->listSlot) {
        auto* r = slot->GetComponent<engine::SpriteRenderer>();
        const Box box = DrawnBy([&](bool on) { r->SetEnabled(on); });
        EXPECT_GE(box.height(), 30);
        EXPECT_GE(box.width(), 30);
        std::array<double, 3> sum{};
        long n = 0;
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += img.pixel(x, y)[c];
        for (double& v : sum) v /= std::max(1L, n);
        average.push_back(sum);
    }
    auto apart = [&](int a, int b) {
        double d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(average[a][c] - average[b][c]);
        return d;
    };
    // The first two are taken, the last two free.
    EXPECT_TRUE(battle->listSlot[0]->ShowsTaken() && !battle->listSlot[2]->ShowsTaken());
    EXPECT_LT(apart(0, 1), 6);
    EXPECT_LT(apart(2, 3), 6);
    EXPECT_GT(apart(0, 2), 60);
}

}  // namespace
