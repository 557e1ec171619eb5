// The real game in a real window on a virtual display: press play, keep a picture of the home
// screen, of the board filled and of a monster dragged over it, and of every panel and dialog
// (build/<preset>/window-test/*.bmp, window-test-15/ for a board of 15 places) and check what
// they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.hpp"
#include "economy/big_part_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/utils.hpp"
#include "engine/paint/image.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "game/board/parking_manager.hpp"
#include "game/scenes/home_layout.hpp"
#include "game/scenes/home_panels.hpp"
#include "platform/window_sdl.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/window_run.hpp"

using testing_support::RunGame;
using testing_support::RunOnDisplay;
using testing_support::TempFolder;
using testing_support::VirtualDisplayMissing;

namespace {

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

// A player's save with `places` places on the board and coins to fill it, written by the game.
void PrepareSave(const std::string& folder, int places) {
    app::SessionOptions o;
    o.saveDir = folder;
    o.seed = 7;
    engine::SteppedDeviceClock clock;
    app::GameSession session(o, std::make_unique<engine::HeadlessRenderer>(),
                             std::make_unique<engine::HeadlessAudio>(), &clock);
    session.Start();
    session.Frame(1.0 / 60);
    Quorlan::Utils::SetNumOfPlaces(places);
    CurrencyController::AddCoin(BigPartNumber(1, 2), true);  // a million
    session.Quit();
}

// The real game in the window: the tour (mergelings-window-tour, tests/window_tour/) presses play,
// keeps the home screen, plays the first-run guide, fills the board and drags a monster about,
// opens every panel and dialog, flips each switch and shows a toast, a picture of each. One run of
// the game serves every check of a board (ctest runs each test in a process of its own). `places`:
// a new player's 4, or a save's more.
class WindowTour {
  public:
    explicit WindowTour(int places = 4) {
        const std::string name = places == 4 ? "window-test" : "window-test-" + std::to_string(places);
        const std::string folder = std::string(MERGELINGS_BUILD_DIR) + "/" + name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string save = TempFolder(name + "-save");
        if (places != 4) PrepareSave(save, places);
        run = RunOnDisplay("'" + std::string(MERGELINGS_WINDOW_TOUR) + "' '" + folder +
                           "/home.bmp' --save-dir '" + save + "' --seed 7");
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

// Pixels of the region that a test predicate picks.
template <class Pick>
long Count(const engine::Image& img, const Region& reg, Pick pick) {
    long n = 0;
    for (int y = std::max(0, reg.y0); y < std::min(img.height, reg.y1); ++y)
        for (int x = std::max(0, reg.x0); x < std::min(img.width, reg.x1); ++x) n += pick(img.pixel(x, y));
    return n;
}

// The warm gold of a lit place or bin: nothing else of the board is that colour but the bin's coin.
bool Gold(const std::uint8_t* p) {
    return p[0] >= 200 && p[1] >= 150 && p[2] <= 150 && p[0] - p[2] >= 90;
}

// The tier badge's blue.
bool BadgeBlue(const std::uint8_t* p) {
    return p[2] >= 180 && p[0] <= 120 && p[1] <= 190;
}

Region Around(engine::Vec2 c, int halfWidth, int up, int down) {
    return {"", int(c.x) - halfWidth, int(c.y) - up, int(c.x) + halfWidth, int(c.y) + down};
}

// The board filled and a monster carried over it: every monster is big enough to see and grab,
// the held one is drawn over the bars, what it would land on lights up, and its place's badge
// goes while it is away.
void ExpectABoardToGrab(const WindowTour& tour, int places) {
    const Shot *home = tour.Find("home"), *board = tour.Find("home-board"),
               *onPlace = tour.Find("home-drag-place"), *away = tour.Find("home-drag-away"),
               *onBin = tour.Find("home-drag-bin"), *onBar = tour.Find("home-drag-bar");
    if (!home || !board || !onPlace || !away || !onBin || !onBar) return;

    const engine::Camera camera;
    const float cell = game::ParkingManager::kSpacing * camera.pixelsPerUnit();
    std::vector<engine::Vec2> centres;
    for (int i = 0; i < places; ++i)
        centres.push_back(
            camera.WorldToScreen(game::home::kBoardPosition + game::ParkingManager::GridPosition(i, places)));

    // A monster's drawn height: what changed from the empty board in a narrow band down its middle,
    // from above its square (the tallest reach past it) down to the pad under its feet. The board
    // is filled after the guide, with the tier-1 monsters the buy button picks; the squattest of
    // them stands a little under half its place high, and is wider than it is tall. Monsters breathe,
    // so the height in a picture varies by a pixel or two with the moment it was taken.
    for (int i = 0; i < places; ++i) {
        const Region band = Around(centres[i], 8, int(cell * 0.6f), int(cell * 0.42f));
        int top = band.y1, bottom = band.y0;
        for (int y = band.y0; y < band.y1; ++y)
            for (int x = band.x0; x < band.x1; ++x) {
                const auto *p = home->image.pixel(x, y), *q = board->image.pixel(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60)
                    top = std::min(top, y), bottom = std::max(bottom, y);
            }
        EXPECT_GE(bottom - top, cell * 0.45f) << "the monster on place " << i << " is " << bottom - top
                                              << " pixels tall on a place of " << cell;
    }

    // What the held monster would land on lights up, and nothing else does.
    EXPECT_GT(Count(onPlace->image, onPlace->region, Gold), Count(away->image, onPlace->region, Gold) + 300)
        << "the place under the held monster does not light up";
    EXPECT_GT(Count(onBin->image, onBin->region, Gold), Count(away->image, onBin->region, Gold) + 300)
        << "the bin under the held monster does not light up";
    EXPECT_LT(Count(away->image, onBin->region, Gold), Count(board->image, onBin->region, Gold) + 100)
        << "the bin lights up for a monster held over the grass";

    // Held over the bottom bar, the monster is drawn over its buttons.
    EXPECT_GT(Changed(board->image, onBar->image, onBar->region), 0.1)
        << "the held monster hides under the bar";

    // Its own place's badge goes while it is away, and its pad stays.
    const Region badge = Around(centres[0] + engine::Vec2(0.42f, 0.48f) * camera.pixelsPerUnit(), 12, 12, 12);
    EXPECT_GE(Count(board->image, badge, BadgeBlue), 60) << "no badge under the monster of place 0";
    EXPECT_LE(Count(away->image, badge, BadgeBlue), 10) << "the badge stays on the place its monster left";
}

TEST(WindowShotTest, PlayLeadsHomeAndEveryPanelDialogAndSwitchLooksFinished) {
    ASSERT_EQ(VirtualDisplayMissing(), "");
    const WindowTour tour;
    ASSERT_EQ(tour.run.status, 0) << tour.run.out << tour.run.err;
    EXPECT_EQ(tour.run.out.find("log-error"), std::string::npos) << tour.run.out;
    // Home, the guide's four hands and the new monster its merge brings, the board and four drags,
    // every panel (the career and the shop with their second pages, the level bonus once for each
    // kind of reward), the level bar twice, the settings with its three switches, the two message
    // dialogs, the toast, the banner and the two full-screen adverts, and the shop late in a career
    // (its monster list, the list dragged and its airline page).
    const std::vector<std::string> guide = {"home-guide-buy", "home-guide-merge", "home-guide-start",
                                            "home-guide-return"};
    const std::vector<std::string> bonuses = {"home-panel-level-bonus", "home-panel-level-bonus-slot",
                                              "home-panel-level-bonus-rubies",
                                              "home-panel-level-bonus-slot-rubies"};
    EXPECT_EQ(tour.shots.size(), 1 + guide.size() + 1 + 5 + game::HomePanels().size() + 2 + bonuses.size() -
                                     1 + 2 + 4 + 2 + 1 + 3 + 3)
        << tour.run.out << tour.run.err;

    const Shot* home = tour.Find("home");
    ASSERT_NE(home, nullptr);
    ExpectAHomeScreenWithBoardRoadAndTopBar(home->image);
    ExpectABoardToGrab(tour, 4);

    for (const Shot& s : tour.shots) {
        EXPECT_LT(LookAt(s.image, {"screen", 0, 0, 1280, 720}).placeholder, 0.002)
            << s.file << ": pictures are missing, the magenta stand-in shows";
        EXPECT_LT(LookAt(s.image, s.region).placeholder, 0.001) << s.file;
    }

    // Each panel, the settings dialog and the toast appear where they say, with something in them.
    std::vector<std::string> shown = {"home-settings", "home-dialog-ok",    "home-dialog-yes-no",
                                      "home-toast",    "home-advert-video", "home-advert-interstitial",
                                      "home-banner"};
    for (const game::HomePanel& p : game::HomePanels()) shown.push_back("home-panel-" + p.plan.name);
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
        if (s.file.rfind("home-panel-", 0) != 0 && s.file != "home-guide-new-monster") continue;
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
            // A picture the card shows has a size: one of none is one caught before it popped in.
            if (w.kind == "picture") {
                EXPECT_TRUE(r.x1 > r.x0 && r.y1 > r.y0) << s.file << ": picture " << w.name << " has no size";
            }
            const Region inside{"", std::max(0, r.x0), std::max(0, r.y0), std::min(1280, r.x1),
                                std::min(720, r.y1)};
            if (inside.x1 > inside.x0 && inside.y1 > inside.y0) {
                EXPECT_GE(LookAt(s.image, inside).colours, 4u)
                    << s.file << ": " << w.kind << " " << w.name << " is not drawn";
            }
        }
    }
    // The new-monster panel shows the two merged monsters and the new one, each a creature of
    // many colours, and the career panel its best monster with its badge.
    for (const auto& [file, names] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"home-guide-new-monster", {"Content/Left", "Content/Right", "Content/Center"}},
             {"home-panel-new-monster", {"Content/Left", "Content/Right", "Content/Center"}},
             {"home-panel-career", {"BestMonster/UnlockedPlane", "BestMonster/LvBackground"}}}) {
        const Shot* s = tour.Find(file);
        if (!s) continue;
        for (const std::string& name : names) {
            const auto w = std::find_if(s->widgets.begin(), s->widgets.end(),
                                        [&name](const Widget& x) { return x.name == name; });
            ASSERT_NE(w, s->widgets.end()) << file << " has no " << name;
            EXPECT_GE(LookAt(s->image, w->region).colours, 12u) << file << ": " << name << " looks blank";
        }
    }
    // The career's two pages differ.
    const Shot *stats = tour.Find("home-panel-career"), *book = tour.Find("home-panel-career-monsters");
    if (stats && book) {
        EXPECT_GT(Changed(stats->image, book->image, stats->region), 0.1) << "the career's pages look alike";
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

    // Each hand of the guide is drawn whole on the screen, a white glove where the tour says.
    for (const std::string& name : guide) {
        const Shot* s = tour.Find(name);
        if (!s) continue;
        const Region& r = s->region;
        EXPECT_GT(r.x1 - r.x0, 80) << name << " is cut by the screen's edge";
        EXPECT_GT(r.y1 - r.y0, 80) << name << " is cut by the screen's edge";
        long white = 0, n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x, ++n) {
                const auto* p = s->image.pixel(x, y);
                white += p[0] > 225 && p[1] > 225 && p[2] > 225;
            }
        EXPECT_GT(double(white) / std::max(1L, n), 0.1) << name << ": no glove where the hand should be";
    }

    // An advert covers the whole screen, the bars and the board included.
    for (const char* advert : {"home-advert-video", "home-advert-interstitial"}) {
        if (const Shot* s = tour.Find(advert)) {
            EXPECT_GT(Changed(home->image, s->image, {"screen", 0, 0, 1280, 720}), 0.6) << advert;
        }
    }

    // A flipped switch looks different: a player can tell whether sound, music and the sharing of
    // usage data are on.
    const char* before = "home-settings";
    for (const char* flipped :
         {"home-settings-SoundToggle", "home-settings-MusicToggle", "home-settings-ShareToggle"}) {
        const Shot *a = tour.Find(before), *b = tour.Find(flipped);
        if (!a || !b) break;
        EXPECT_GT(Changed(a->image, b->image, b->region), 0.015) << flipped << " looks the same flipped";
        before = flipped;
    }
}

// The board at its largest, from a save: fifteen places in three columns, each monster still
// big enough to grab and each drag still lit.
TEST(WindowShotTest, AFullBoardOfFifteenPlacesStaysEasyToSeeAndGrab) {
    ASSERT_EQ(VirtualDisplayMissing(), "");
    const WindowTour tour(15);
    ASSERT_EQ(tour.run.status, 0) << tour.run.out << tour.run.err;
    EXPECT_EQ(tour.run.out.find("log-error"), std::string::npos) << tour.run.out;
    for (const Shot& s : tour.shots)
        EXPECT_LT(LookAt(s.image, {"screen", 0, 0, 1280, 720}).placeholder, 0.002)
            << s.file << ": pictures are missing, the magenta stand-in shows";
    ExpectABoardToGrab(tour, 15);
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
