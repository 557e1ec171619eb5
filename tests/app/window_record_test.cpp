// A window session recorded (--record) while a new player plays it on a virtual display
// (tests/app/window_record.sh taps and drags as a player would) replays headless to the very state
// the window game ended in: every `expect` the recording ends with holds, and so do the checks of
// what the player did.
#include <gtest/gtest.h>

#include <string>

#include "app/scenario_runner.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/app/screen_spots.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/window_run.hpp"

namespace {

using testing_support::ButtonCentre;
using testing_support::MonsterOnScreen;
using testing_support::ReadText;
using testing_support::TempFolder;

// Where the session's taps and drags land, in canvas pixels (the window opens at the canvas's size).
struct Spots {
    engine::Vec2 play, buy, shop, first, second, battle;
};

// The spots of a fresh game, found by playing its start headless, with the game's own data.
Spots FindSpots(const std::string& folder) {
    Spots s;
    {
        app::RunnerOptions o;
        o.saveDir = folder + "/title";
        o.fresh = true;
        app::ScenarioRunner runner(o);
        runner.AddCommand("where", {0, 0, "where", nullptr, [&](app::ScenarioRunner& r, const auto&) {
                                        s.play = ButtonCentre(r, "ButtonPlay");
                                    }});
        EXPECT_EQ(runner.RunText("start title\nframes 30\nwhere\n"), 0);
    }
    app::RunnerOptions o;
    o.saveDir = folder + "/home";
    o.fresh = true;
    app::ScenarioRunner runner(o);
    runner.AddCommand("where", {0, 0, "where", nullptr, [&](app::ScenarioRunner& r, const auto&) {
                                    s.buy = ButtonCentre(r, std::string(game::kButtonPrefix) + "buy");
                                    s.shop = ButtonCentre(r, std::string(game::kButtonPrefix) + "shop");
                                    game::HomeController& home = *game::HomeController::instance;
                                    const engine::Camera& camera = r.session().engine().camera();
                                    s.first = MonsterOnScreen(r, 0);
                                    s.second = MonsterOnScreen(r, 1);
                                    s.battle = camera.WorldToScreen(home.slotManager->transform().position());
                                }});
    EXPECT_EQ(runner.RunText("frames 1\nclick buy\nwait 1\nclick buy\nwait 1\nwhere\n"), 0);
    return s;
}

std::string Words(engine::Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

TEST(WindowRecordTest, ASessionRecordedInTheWindowReplaysHeadlessToTheSameState) {
    ASSERT_EQ(testing_support::VirtualDisplayMissing(), "");
    const std::string dir = TempFolder("window-record");
    const Spots s = FindSpots(dir);
    ASSERT_FALSE(HasFailure());

    const auto run = testing_support::RunOnDisplay(
        "bash '" + std::string(MERGELINGS_SOURCE_DIR) + "/tests/app/window_record.sh' '" + MERGELINGS_BINARY +
        "' '" + dir + "' " + Words(s.play) + " " + Words(s.buy) + " " + Words(s.shop) + " " + Words(s.first) +
        " " + Words(s.second) + " " + Words(s.battle));
    ASSERT_NE(run.out.find("status 0"), std::string::npos)
        << run.out << run.err << ReadText(dir + "/game.out");

    std::string recording = ReadText(dir + "/session.scn");
    ASSERT_GE(recording.size(), 6u);
    ASSERT_EQ(recording.substr(recording.size() - 5), "quit\n") << recording;
    EXPECT_NE(recording.find("\nseed "), std::string::npos);
    EXPECT_NE(recording.find("\ndevice-clock "), std::string::npos);
    EXPECT_NE(recording.find("\nexpect coins == "), std::string::npos);
    EXPECT_NE(recording.find("\nexpect board.1.tier == "), std::string::npos);

    // What the player did, besides what the recording checks of itself: the two bought monsters
    // merged, flew and came home, the guide is over, the panels are closed and the shop was seen.
    recording.resize(recording.size() - 5);
    recording +=
        "expect board.1.tier == 2\n"
        "expect board.1.flying == false\n"
        "expect board.0 empty\n"
        "expect guide.done == true\n"
        "expect progress.returned_plane == true\n"
        "expect panels empty\n"
        "quit\n";
    const std::string replay = testing_support::WriteFile(dir, "replay.scn", recording);
    const auto played = testing_support::RunGame(
        MERGELINGS_BINARY, "--headless --script '" + replay + "' --save-dir '" + dir + "/replay' --fresh");
    EXPECT_EQ(played.status, 0) << played.out << played.err << "\n" << recording;
}

}  // namespace
