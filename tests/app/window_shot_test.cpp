// The real game in a real window on a virtual display: press play, keep a picture of the home
// screen (build/<preset>/window-test/home.bmp) and check that it shows a game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/paint/image.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "game/scenes/home_layout.hpp"
#include "platform/window_sdl.hpp"
#include "tests/support/run_game.hpp"

using testing_support::RunGame;
using testing_support::TempFolder;

namespace {

// Xvfb's GL stack (Mesa's JIT) and the session bus keep a few allocations until the process ends,
// which the leak checker would report as ours; everything else of the sanitizers stays on.
const char* kEnvironment =
    "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";

std::string XvfbRun() {
    for (const char* p : {"/usr/bin/xvfb-run", "/usr/local/bin/xvfb-run"})
        if (std::filesystem::exists(p)) return p;
    return "";
}

struct Region {
    const char* name;
    int x0, y0, x1, y1;
};

struct Look {
    size_t colours = 0;  // distinct colours, at 4 bits a channel
    double r = 0, g = 0, b = 0;
    double placeholder = 0;  // share of the magenta of a missing picture
};

Look LookAt(const engine::Image& img, const Region& reg) {
    Look l;
    std::set<int> colours;
    long n = 0, magenta = 0;
    for (int y = reg.y0; y < reg.y1; ++y)
        for (int x = reg.x0; x < reg.x1; ++x) {
            const auto* p = img.pixel(x, y);
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            l.r += p[0], l.g += p[1], l.b += p[2];
            magenta += p[0] > 240 && p[1] < 16 && p[2] > 240;
            ++n;
        }
    l.colours = colours.size();
    l.r /= n, l.g /= n, l.b /= n;
    l.placeholder = double(magenta) / n;
    return l;
}

double Distance(const Look& a, const Look& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST(WindowShotTest, PlayLeadsToAHomeScreenWithBoardRoadAndTopBar) {
    const std::string xvfb = XvfbRun();
    ASSERT_FALSE(xvfb.empty())
        << "the window tests need xvfb-run (Debian package xvfb; scripts/install-deps)";
    const std::string folder = std::string(MERGELINGS_BUILD_DIR) + "/window-test";
    std::filesystem::create_directories(folder);
    const std::string shot = folder + "/home.bmp";
    std::filesystem::remove(shot);
    const std::string save = TempFolder("window-shot");

    auto r = RunGame(xvfb, "-a -s '-screen 0 1280x720x24' env " + std::string(kEnvironment) + " '" +
                               MERGELINGS_BINARY + "' --window-test-shot '" + shot + "' --save-dir '" + save +
                               "'");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("screenshot"), std::string::npos) << r.out;

    auto img = platform::LoadImageBmp(shot);
    ASSERT_TRUE(img) << shot;
    ASSERT_EQ(img->width, 1280);
    ASSERT_EQ(img->height, 720);

    const Region board{"board", 830, 110, 1160, 560}, road{"road", 60, 110, 600, 560},
        top{"top bar", 0, 0, 1280, 76};
    const Look looks[] = {LookAt(*img, board), LookAt(*img, road), LookAt(*img, top)};
    const Region* regions[] = {&board, &road, &top};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(looks[i].colours, 24u) << regions[i]->name << " looks blank";
        for (int j = i + 1; j < 3; ++j)
            EXPECT_GT(Distance(looks[i], looks[j]), 8)
                << regions[i]->name << " and " << regions[j]->name << " look alike";
    }
    const Look whole = LookAt(*img, {"screen", 0, 0, 1280, 720});
    EXPECT_GE(whole.colours, 200u);
    EXPECT_LT(whole.placeholder, 0.002) << "pictures are missing: the magenta stand-in shows";

    // The "Road" path runs on the painted lane: never over the meadow.
    const engine::Camera camera;
    for (const engine::Vec3& node : game::RoadPath().nodes) {
        const engine::Vec2 at = camera.WorldToScreen(node);
        const auto* p = img->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_FALSE(p[1] > p[0] + 25 && p[1] > p[2] + 25)
            << "grass under the path at " << at.x << "," << at.y << ": " << int(p[0]) << " " << int(p[1])
            << " " << int(p[2]);
    }
}

// Without a display the window says so and ends, while headless play needs none.
TEST(WindowShotTest, NoDisplayIsAClearErrorAndHeadlessNeedsNone) {
    const std::string save = TempFolder("window-no-display");
    auto r = RunGame("/usr/bin/env", "SDL_VIDEODRIVER=x11 '" + std::string(MERGELINGS_BINARY) +
                                         "' --save-dir '" + save + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;

    const std::string script = testing_support::WriteFile(save, "s.scn", "wait 1\nexpect scene == Home\n");
    r = RunGame("/usr/bin/env", "SDL_VIDEODRIVER=x11 '" + std::string(MERGELINGS_BINARY) +
                                    "' --headless --script '" + script + "' --save-dir '" + save + "/save'");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
