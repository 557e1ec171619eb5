// The real game in a real window on a virtual display: press play, keep a picture of the home
// screen and of every panel and dialog (build/<preset>/window-test/*.bmp) and check what they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/paint/image.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "game/scenes/home_layout.hpp"
#include "game/scenes/home_panels.hpp"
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

// A text or picture on a panel's card, where the tour says it is drawn.
struct Widget {
    std::string kind;  // "text" or "picture"
    std::string name;
    Region region;
};

// What the tour reported: each picture with the part it is about (and a panel's texts and pictures).
struct Shot {
    std::string file;
    Region region;
    engine::Image image;
    std::vector<Widget> widgets;
};

// The share of the region's pixels that changed clearly between two pictures.
double Changed(const engine::Image& a, const engine::Image& b, const Region& reg) {
    long n = 0, changed = 0;
    for (int y = reg.y0; y < reg.y1; ++y)
        for (int x = reg.x0; x < reg.x1; ++x) {
            const auto *p = a.pixel(x, y), *q = b.pixel(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
            ++n;
        }
    return n ? double(changed) / n : 0;
}

// The real game in the window: the tour (WindowTour) presses play, keeps the home screen, opens
// every panel and dialog, flips each switch and shows a toast, a picture of each. One
// run of the game serves every check (ctest runs each test in a process of its own).
class WindowTour {
  public:
    WindowTour() {
        const std::string folder = std::string(MERGELINGS_BUILD_DIR) + "/window-test";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string save = TempFolder("window-shot");
        run = RunGame(XvfbRun(), "-a -s '-screen 0 1280x720x24' env " + std::string(kEnvironment) + " '" +
                                     MERGELINGS_BINARY + "' --window-test-shot '" + folder +
                                     "/home.bmp' --save-dir '" + save + "'");
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string kind, file, size;
            int x = 0, y = 0, w = 0, h = 0;
            if (line.rfind("widget ", 0) == 0 && !shots.empty()) {
                Widget widget;
                if (words >> kind >> widget.kind >> x >> y >> w >> h >> widget.name) {
                    widget.region = {"", x, y, x + w, y + h};
                    shots.back().widgets.push_back(widget);
                }
                continue;
            }
            if (!(words >> kind >> file >> size >> x >> y >> w >> h) || kind != "screenshot") continue;
            auto img = platform::LoadImageBmp(file);
            if (!img || img->width != 1280 || img->height != 720) continue;
            const std::string name = std::filesystem::path(file).stem().string();
            const Region region{"", std::max(0, x), std::max(0, y), std::min(1280, x + w),
                                std::min(720, y + h)};
            shots.push_back({name, region, std::move(*img), {}});
        }
    }

    const Shot* Find(const std::string& name) const {
        for (const Shot& s : shots)
            if (s.file == name) return &s;
        ADD_FAILURE() << "no picture " << name << "\n" << run.out << run.err;
        return nullptr;
    }

    testing_support::GameRun run;
    std::vector<Shot> shots;
};

void ExpectAHomeScreenWithBoardRoadAndTopBar(const engine::Image& img) {
    const Region board{"board", 830, 110, 1160, 560}, road{"road", 60, 110, 600, 560},
        top{"top bar", 0, 0, 1280, 76};
    const Look looks[] = {LookAt(img, board), LookAt(img, road), LookAt(img, top)};
    const Region* regions[] = {&board, &road, &top};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(looks[i].colours, 24u) << regions[i]->name << " looks blank";
        for (int j = i + 1; j < 3; ++j)
            EXPECT_GT(Distance(looks[i], looks[j]), 8)
                << regions[i]->name << " and " << regions[j]->name << " look alike";
    }
    EXPECT_GE(LookAt(img, {"screen", 0, 0, 1280, 720}).colours, 200u);

    // The "Road" path runs on the painted lane: never over the meadow.
    const engine::Camera camera;
    for (const engine::Vec3& node : game::RoadPath().nodes) {
        const engine::Vec2 at = camera.WorldToScreen(node);
        const auto* p = img.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_FALSE(p[1] > p[0] + 25 && p[1] > p[2] + 25)
            << "grass under the path at " << at.x << "," << at.y << ": " << int(p[0]) << " " << int(p[1])
            << " " << int(p[2]);
    }
}

TEST(WindowShotTest, PlayLeadsHomeAndEveryPanelDialogAndSwitchLooksFinished) {
    ASSERT_FALSE(XvfbRun().empty())
        << "the window tests need xvfb-run (Debian package xvfb; scripts/install-deps)";
    const WindowTour tour;
    ASSERT_EQ(tour.run.status, 0) << tour.run.out << tour.run.err;
    EXPECT_EQ(tour.run.out.find("log-error"), std::string::npos) << tour.run.out;
    // Home, every panel (the level bonus once for each kind of reward), the level bar twice, the
    // settings with its two switches, the two message dialogs, the toast.
    const std::vector<std::string> bonuses = {"home-panel-level-bonus", "home-panel-level-bonus-slot",
                                              "home-panel-level-bonus-rubies",
                                              "home-panel-level-bonus-slot-rubies"};
    EXPECT_EQ(tour.shots.size(), 1 + game::HomePanels().size() + bonuses.size() - 1 + 2 + 3 + 2 + 1)
        << tour.run.out << tour.run.err;

    const Shot* home = tour.Find("home");
    ASSERT_NE(home, nullptr);
    ExpectAHomeScreenWithBoardRoadAndTopBar(home->image);

    for (const Shot& s : tour.shots) {
        EXPECT_LT(LookAt(s.image, {"screen", 0, 0, 1280, 720}).placeholder, 0.002)
            << s.file << ": pictures are missing, the magenta stand-in shows";
        EXPECT_LT(LookAt(s.image, s.region).placeholder, 0.001) << s.file;
    }

    // Each panel, the settings dialog and the toast appear where they say, with something in them.
    std::vector<std::string> shown = {"home-settings", "home-dialog-ok", "home-dialog-yes-no", "home-toast"};
    for (const game::HomePanel& p : game::HomePanels()) shown.push_back("home-panel-" + p.spec.name);
    shown.insert(shown.end(), bonuses.begin() + 1, bonuses.end());
    for (const std::string& name : shown) {
        const Shot* s = tour.Find(name);
        if (!s) continue;
        EXPECT_GT(Changed(home->image, s->image, s->region), 0.5) << name << " does not show";
        const Region& r = s->region;  // inside the card's border: content, not a bare card
        const int dx = (r.x1 - r.x0) / 6, dy = (r.y1 - r.y0) / 6;
        EXPECT_GE(LookAt(s->image, {"inside", r.x0 + dx, r.y0 + dy, r.x1 - dx, r.y1 - dy}).colours, 20u)
            << name << " looks empty";
    }

    // A panel's texts and pictures are drawn, inside the screen and inside the panel's frame.
    for (const Shot& s : tour.shots) {
        if (s.file.rfind("home-panel-", 0) != 0) continue;
        EXPECT_FALSE(s.widgets.empty()) << s.file << ": the tour names nothing on the card";
        const Region& card = s.region;
        for (const Widget& w : s.widgets) {
            const Region& r = w.region;
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= 1280 && r.y1 <= 720)
                << s.file << ": " << w.kind << " " << w.name << " leaves the screen";
            EXPECT_TRUE(r.x0 >= card.x0 && r.y0 >= card.y0 && r.x1 <= card.x1 && r.y1 <= card.y1)
                << s.file << ": " << w.kind << " " << w.name << " at " << r.x0 << "," << r.y0 << " - " << r.x1
                << "," << r.y1 << " leaves the frame " << card.x0 << "," << card.y0 << " - " << card.x1 << ","
                << card.y1;
            const Region inside{"", std::max(0, r.x0), std::max(0, r.y0), std::min(1280, r.x1),
                                std::min(720, r.y1)};
            if (inside.x1 > inside.x0 && inside.y1 > inside.y0) {
                EXPECT_GE(LookAt(s.image, inside).colours, 4u)
                    << s.file << ": " << w.kind << " " << w.name << " is not drawn";
            }
        }
    }
    // Each kind of level bonus shows its own rewards.
    for (size_t i = 0; i < bonuses.size(); ++i)
        for (size_t j = i + 1; j < bonuses.size(); ++j) {
            const Shot *a = tour.Find(bonuses[i]), *b = tour.Find(bonuses[j]);
            if (a && b) {
                EXPECT_GT(Changed(a->image, b->image, a->region), 0.02)
                    << bonuses[i] << " and " << bonuses[j] << " look alike";
            }
        }

    // The level bar: 6 of 10 points fill the left of its frame and leave the right as it was; more
    // points than the threshold fill it all, and nothing beside the frame changes.
    const Shot* part = tour.Find("home-level-bar");
    const Shot* over = tour.Find("home-level-bar-overfull");
    if (part && over) {
        const Region& bar = part->region;
        const int w = bar.x1 - bar.x0;
        const Region left{"", bar.x0 + w / 10, bar.y0 + 8, bar.x0 + w / 2, bar.y1 - 8};
        const Region right{"", bar.x0 + w * 7 / 10, bar.y0 + 8, bar.x1 - w / 10, bar.y1 - 8};
        EXPECT_GT(Changed(home->image, part->image, left), 0.8)
            << "6 of 10 points leave the bar's left empty";
        EXPECT_LT(Changed(home->image, part->image, right), 0.05) << "6 of 10 points fill the bar's right";
        EXPECT_GT(Changed(home->image, over->image, right), 0.8) << "a full bar leaves its right empty";
        const Region beside{"", bar.x1, bar.y0, std::min(1280, bar.x1 + 60), bar.y1};
        EXPECT_LT(Changed(home->image, over->image, beside), 0.01) << "the full bar draws past its frame";
    }

    // A flipped switch looks different: a player can tell whether sound and music are on.
    const char* before = "home-settings";
    for (const char* flipped : {"home-settings-SoundToggle", "home-settings-MusicToggle"}) {
        const Shot *a = tour.Find(before), *b = tour.Find(flipped);
        if (!a || !b) break;
        EXPECT_GT(Changed(a->image, b->image, b->region), 0.015) << flipped << " looks the same flipped";
        before = flipped;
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
