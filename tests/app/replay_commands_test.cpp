// The commands a recorded window session replays with (--record writes them): the run's own
// settings first (`seed`, `device-clock`, `start`), then what the player did at the canvas's pixels
// (1280 x 720, y down), each queued for the frame that runs next. What a script may not say with
// them is in the bad-script cases of scenario_runner_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/scenario_runner.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/scroll_view.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_utils.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/shop_dialog.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/app/screen_spots.hpp"
#include "tests/support/run_game.hpp"

namespace {

using testing_support::ReadText;
using testing_support::RunGame;
using testing_support::TempFolder;
using testing_support::WriteFile;
using Args = app::ScenarioRunner::Args;

// The game's first steps, as the tests below play them: two monsters bought and landed.
constexpr const char* kTwoMonsters = "frames 1\nclick buy\nclick buy\nwait 1\n";
// The first-run guide played to its end (the shop stays shut until then), and the shop opened.
constexpr const char* kShopAfterTheGuide =
    "click buy\nwait 1.1\nclick buy\nwait 1.1\ndrag-place 0 1\nwait 0.5\nclick new-monster-close\nwait 0.5\n"
    "drag-place 1 battle\nwait 3.2\ntap-place 1\nwait 4\nexpect guide.done == true\n"
    "click shop\nwait 0.5\nexpect shop.open == true\n";

// A script played in this process on a fresh save under `folder`, with commands of the test's own.
int Play(const std::string& folder, const std::string& text,
         const std::vector<std::pair<std::string, app::ScenarioRunner::Command>>& extra = {}) {
    app::RunnerOptions o;
    o.saveDir = folder;
    o.fresh = true;
    app::ScenarioRunner runner(o);
    for (const auto& [name, command] : extra) runner.AddCommand(name, command);
    return runner.RunText(text);
}

// A command of no words that runs `what` on the game as it stands.
std::pair<std::string, app::ScenarioRunner::Command> Look(const std::string& name,
                                                          std::function<void(app::ScenarioRunner&)> what) {
    return {name, {0, 0, name, nullptr, [what](app::ScenarioRunner& r, const Args&) { what(r); }}};
}

// Where a player's finger goes, in canvas pixels, on a fresh game: found by playing it, so that
// the tests follow the layout wherever it moves.
struct Spots {
    engine::Vec2 play;           // the title screen's play button
    engine::Vec2 buy;            // the home screen's buy button
    engine::Vec2 first, second;  // the monsters on places 0 and 1 after kTwoMonsters
    engine::Vec2 third;          // place 2, empty
    engine::Vec2 shopList;       // the middle of the shop's list of monsters, after kShopAfterTheGuide
};

game::ShopDialog& Shop() {
    game::HomeController* home = game::HomeController::instance;
    auto* shop = home && home->shop ? home->shop->GetComponent<game::ShopDialog>() : nullptr;
    if (!shop || !shop->planeList) throw app::ScenarioError("no shop");
    return *shop;
}

Spots FindSpots(const std::string& folder) {
    Spots s;
    EXPECT_EQ(
        Play(
            folder + "/title", "start title\nframes 30\nwhere\n",
            {Look("where",
                  [&](app::ScenarioRunner& r) { s.play = testing_support::ButtonCentre(r, "ButtonPlay"); })}),
        0);
    const auto board = [&](app::ScenarioRunner& r) {
        s.buy = testing_support::ButtonCentre(r, std::string(game::kButtonPrefix) + "buy");
        game::HomeController& home = *game::HomeController::instance;
        const engine::Camera& camera = r.session().engine().camera();
        const auto place = [&](int i) -> game::ParkingPlace& { return *home.parkingManager->GetPlace(i); };
        s.first = testing_support::MonsterOnScreen(r, 0);
        s.second = testing_support::MonsterOnScreen(r, 1);
        s.third = camera.WorldToScreen(place(2).transform().position());
    };
    const auto list = [&](app::ScenarioRunner&) {
        const engine::Rect box = Shop().planeList->CanvasRect();
        s.shopList = {box.x + box.w / 2, box.y + box.h / 2};
    };
    EXPECT_EQ(Play(folder + "/home", std::string(kTwoMonsters) + "board\n", {Look("board", board)}), 0);
    EXPECT_EQ(Play(folder + "/shop", std::string(kShopAfterTheGuide) + "list\n", {Look("list", list)}), 0);
    return s;
}

std::string Words(engine::Vec2 p) {
    return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
}

// A finger's drag as a recording writes it: down, a frame, six moves of a frame each, up, a frame.
std::string DragLines(engine::Vec2 from, engine::Vec2 to) {
    std::string text = "input down " + Words(from) + "\nframes 1\nmoves";
    for (int i = 1; i <= 6; ++i) {
        text += ' ';
        text += Words(from + (to - from) * (static_cast<float>(i) / 6));
    }
    return text + "\ninput up " + Words(to) + "\nframes 1\n";
}

// ---- The run's settings ----

// A headless run with the test tables (whose merges pick between two monsters of the next tier).
testing_support::GameRun PlayHeadless(const std::string& folder, const std::string& name,
                                      const std::string& text, const std::string& extraArgs = "") {
    const std::string script = WriteFile(folder, name + ".scn", text);
    return RunGame("/usr/bin/env", "MERGELINGS_DATA='" + std::string(MERGELINGS_SOURCE_DIR) +
                                       "/tests/scenarios/data' '" + MERGELINGS_BINARY +
                                       "' --headless --script '" + script + "' --save-dir '" + folder + "/" +
                                       name + "' --fresh " + extraArgs);
}

// `seed N` plays the run as --seed N does, and a --seed that agrees with it is no conflict. The two
// seeds differ in what their merge makes, so the line is known to have been taken.
TEST(ReplayHeaderTest, TheScriptsSeedPlaysAsTheCommandLinesSeed) {
    const std::string dir = TempFolder("replay-seed");
    const std::string play = "click buy\nclick buy\ndrag-place 0 1\nwait 1\nexpect board.1.tier == 2\ndump\n";
    std::vector<std::string> boards;
    for (const char* seed : {"2", "7"}) {
        const std::string s(seed);
        const auto inScript = PlayHeadless(dir, "script-" + s, "# recorded\n\nseed " + s + "\n" + play);
        const auto onLine = PlayHeadless(dir, "line-" + s, play, "--seed " + s);
        const auto both = PlayHeadless(dir, "both-" + s, "seed " + s + "\n" + play, "--seed " + s);
        ASSERT_EQ(inScript.status, 0) << inScript.err;
        ASSERT_EQ(onLine.status, 0) << onLine.err;
        ASSERT_EQ(both.status, 0) << both.err;
        const auto board = nlohmann::json::parse(inScript.out)["board"].dump();
        EXPECT_EQ(board, nlohmann::json::parse(onLine.out)["board"].dump()) << "seed " << s;
        EXPECT_EQ(board, nlohmann::json::parse(both.out)["board"].dump()) << "seed " << s;
        boards.push_back(board);
    }
    EXPECT_NE(boards[0], boards[1]);
}

// With `device-clock` the run reads the times it was given, wherever and whenever it plays: two
// runs write the same dumps and the same usage log, whose times are the clock's start and its
// frames to the millisecond.
TEST(ReplayHeaderTest, TheDeviceClockFixesEveryTimeTheRunReads) {
    const std::string dir = TempFolder("replay-device-clock");
    // A rewarded video asked for is a usage event, stamped with the device's time.
    const std::string text =
        "seed 7\ndevice-clock 1767225600000 3600\n"
        "ads fill\nads load 1\nwait 4\nclick speed\nexpect ads.showing == interstitial\nads close\n"
        "click speed-watch\nexpect ads.showing == video\ndump\nads finish\nwait 1\ndump\n";
    std::vector<std::string> outs, logs;
    for (const char* name : {"first", "second"}) {
        const auto r = PlayHeadless(dir, name, text);
        ASSERT_EQ(r.status, 0) << r.err;
        outs.push_back(r.out);
        logs.push_back(ReadText(dir + "/" + name + "/analytics.jsonl"));
    }
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_EQ(logs[0], logs[1]);

    // The event came in the frame the first dump was taken after.
    const long long frame =
        nlohmann::json::parse(outs[0].substr(0, outs[0].find('\n')))["frame"].get<long long>();
    const long long millis = std::llround(static_cast<double>(frame) * 1000 / 60);
    char when[64];
    std::snprintf(when, sizeof when, "2026-01-01T00:00:%02lld.%03lldZ", millis / 1000, millis % 1000);
    EXPECT_NE(logs[0].find("{\"time\":\"2026-01-01T00:00:00.000Z\",\"name\":\"user_property\""),
              std::string::npos)
        << logs[0];
    EXPECT_NE(logs[0].find("{\"time\":\"" + std::string(when) + "\",\"name\":\"x2Speed\""), std::string::npos)
        << when << "\n"
        << logs[0];
}

// The game's clock starts where `device-clock` puts it, in its zone, moves with the frames, and
// `clock zone` changes the zone (local time) without moving the time itself.
TEST(ReplayHeaderTest, TheGameReadsTheDeviceClocksTimeAndZone) {
    struct Read {
        long long utcMillis;
        double localSeconds;
    };
    std::vector<Read> reads;
    const auto read = Look("read", [&](app::ScenarioRunner&) {
        reads.push_back({CUtils::DeviceClock().NowUnixMillis(), CUtils::GetCurrentTime()});
    });
    ASSERT_EQ(Play(TempFolder("replay-zone"),
                   "device-clock 1767225600000 3600\nread\nframes 60\nread\nclock zone -18000\nread\n"
                   "clock zone 0\nread\n",
                   {read}),
              0);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].utcMillis, 1767225600000);
    EXPECT_DOUBLE_EQ(reads[0].localSeconds, 1767225600.0 + 3600);
    EXPECT_EQ(reads[1].utcMillis, 1767225601000);
    EXPECT_DOUBLE_EQ(reads[1].localSeconds, 1767225601.0 + 3600);
    EXPECT_EQ(reads[2].utcMillis, 1767225601000);
    EXPECT_DOUBLE_EQ(reads[2].localSeconds, 1767225601.0 - 18000);
    EXPECT_DOUBLE_EQ(reads[3].localSeconds, 1767225601.0);
}

// `start title` opens on the title screen, as the window game does, and its play button leads
// home; `start home` is the headless run's usual start.
TEST(ReplayHeaderTest, StartChoosesTheFirstScreen) {
    const std::string dir = TempFolder("replay-start");
    const Spots s = FindSpots(dir + "/spots");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Play(dir + "/title", "start title\nexpect scene == First\nframes 30\ninput down " +
                                       Words(s.play) + "\nframes 1\ninput up " + Words(s.play) +
                                       "\nwait 2\nexpect scene == Home\nexpect board length 4\n"),
              0);
    EXPECT_EQ(Play(dir + "/home", "start home\nexpect scene == Home\nexpect frame == 0\n"), 0);
}

// The settings are the run's before it starts: a running game refuses them (the day-long bot
// chooses its steps with Do()), and plays on as it was.
TEST(ReplayHeaderTest, ARunningGameRefusesTheRunsSettings) {
    std::vector<std::string> refused;
    const auto settle = Look("settle", [&](app::ScenarioRunner& r) {
        for (const Args& words :
             {Args{"seed", "3"}, Args{"device-clock", "0", "0"}, Args{"start", "title"}}) {
            try {
                r.Do(words);
                refused.push_back("(taken)");
            } catch (const app::ScenarioError& e) {
                refused.push_back(e.what());
            }
        }
    });
    EXPECT_EQ(Play(TempFolder("replay-do"), "frames 1\nsettle\nexpect scene == Home\nexpect frame == 1\n",
                   {settle}),
              0);
    EXPECT_EQ(refused, (std::vector<std::string>{"`seed` sets up a run before it starts",
                                                 "`device-clock` sets up a run before it starts",
                                                 "`start` sets up a run before it starts"}));
}

// ---- A player's input ----

// A press and a release on the buy button, even within one frame (a quick click), buy a monster,
// in the frame that runs next and not before.
TEST(ReplayInputTest, AClickOnTheBuyButtonBuysInTheNextFrame) {
    const std::string dir = TempFolder("replay-buy");
    const Spots s = FindSpots(dir + "/spots");
    ASSERT_FALSE(HasFailure());
    const std::string at = Words(s.buy);
    EXPECT_EQ(Play(dir + "/play", "frames 1\ninput down " + at + "\ninput up " + at +
                                      "\nexpect board.0 empty\nexpect frame == 1\nframes 1\n"
                                      "expect board.0.tier == 1\nexpect sounds contains Buy\n"
                                      "input down " +
                                      at + "\nframes 1\nexpect board.1 empty\ninput up " + at +
                                      "\nframes 1\nexpect board.1.tier == 1\n"),
              0);
}

struct DragCase {
    const char* name;
    bool ontoMonster;     // to the second monster, or to the empty place 2
    const char* outcome;  // the checks after the drag
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayDragTest : public ::testing::TestWithParam<DragCase> {};

// A drag made of `input down`, `moves` and `input up` does what a finger's does.
TEST_P(ReplayDragTest, DoesWhatAFingersDragDoes) {
    const DragCase& c = GetParam();
    const std::string dir = TempFolder(std::string("replay-drag-") + c.name);
    const Spots s = FindSpots(dir + "/spots");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Play(dir + "/play", std::string(kTwoMonsters) +
                                      DragLines(s.first, c.ontoMonster ? s.second : s.third) + "wait 0.5\n" +
                                      c.outcome),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayDragTest,
    ::testing::Values(DragCase{"Merges", true, "expect board.0 empty\nexpect board.1.tier == 2\n"},
                      DragCase{"Moves", false,
                               "expect board.0 empty\nexpect board.1.tier == 1\nexpect board.2.tier == 1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The keyboard's keys and text go where a player's would: back closes the panel on top, the text
// lands in the field that has the keyboard.
TEST(ReplayInputTest, KeysAndTextReachTheGame) {
    EXPECT_EQ(
        Play(TempFolder("replay-keys"),
             "frames 1\nclick career\nexpect panels contains career\ninput key back\nframes 1\n"
             "expect panels empty\nclick exchange\ninput text 5\nexpect exchange.field == \"\"\nframes 1\n"
             "expect exchange.field == \"5\"\n"),
        0);
}

// A turn of the wheel over the shop's list scrolls it a step a notch: rolled towards the player,
// further down the list; away, back up.
TEST(ReplayInputTest, TheWheelScrollsTheListBeneathIt) {
    const std::string dir = TempFolder("replay-wheel");
    const Spots s = FindSpots(dir + "/spots");
    ASSERT_FALSE(HasFailure());
    std::vector<float> offsets;
    float step = 0;
    const auto offset = Look("offset", [&](app::ScenarioRunner&) {
        offsets.push_back(Shop().planeList->offset());
        step = Shop().planeList->wheelStep;
    });
    const std::string at = Words(s.shopList);
    ASSERT_EQ(Play(dir + "/play",
                   std::string(kShopAfterTheGuide) + "offset\ninput wheel " + at +
                       " -2\nframes 1\noffset\ninput wheel " + at + " 1\nframes 1\noffset\n",
                   {offset}),
              0);
    ASSERT_GT(step, 0);
    EXPECT_EQ(offsets, (std::vector<float>{0, 2 * step, step}));
}

// A `moves` line stops at the frame the game closes in (the back key on the title screen), as the
// window did: what it has left is not played, and the run goes on to its end.
TEST(ReplayInputTest, MovesStopWhenTheGameCloses) {
    EXPECT_EQ(
        Play(TempFolder("replay-moves-close"),
             "start title\nframes 30\ninput key back\nmoves 10 10 20 20 30 30\nexpect running == false\n"
             "expect frame == null\n"),
        0);
}

}  // namespace
