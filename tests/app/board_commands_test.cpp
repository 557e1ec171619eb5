#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/panels/panel.hpp"
#include "game/panels/tab_behaviour.hpp"
#include "game/scenes/home_panels.hpp"
#include "tests/support/run_game.hpp"

using testing_support::RunGame;
using testing_support::RunScript;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

struct BoardScript {
    const char* name;
    const char* text;
    int status;
    const char* message;  // what the complaint must say
};

class BoardCommandTest : public ::testing::TestWithParam<BoardScript> {};

// Board commands that cannot be done stop the run with status 2 and name the line.
TEST_P(BoardCommandTest, StopsNamingTheLine) {
    const BoardScript& c = GetParam();
    std::string dir = TempFolder(std::string("board-") + c.name);
    auto r = RunScript(MERGELINGS_BINARY, dir, c.text, "--seed 7");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardCommandTest,
    ::testing::Values(
        BoardScript{"unknown_button", "frames 1\nclick jump\n", 2, "line 2 (click): unknown button 'jump'"},
        BoardScript{"button_not_on_screen", "frames 1\nclick shop-close\n", 2,
                    "line 2 (click): the button 'shop-close' is not on screen"},
        BoardScript{"bad_target", "drag-place 0 sky\n", 2, "line 1 (drag-place): 'sky' is neither"},
        BoardScript{"bad_index", "tap-place -1\n", 2, "line 1 (tap-place): '-1' is not a place index"},
        BoardScript{"no_such_place", "frames 1\ndrag-place 4 0\n", 2,
                    "line 2 (drag-place): there is no place 4"},
        BoardScript{"no_monster", "frames 1\ndrag-place 0 1\n", 2,
                    "line 2 (drag-place): place 0 holds no monster"}),
    [](const auto& info) { return std::string(info.param.name); });

// `click` knows every button name the panel table gives (each panel's button on the bar, exit,
// tabs and content buttons): the script is accepted, and stops only at the first button not on
// screen (the shop's exit, with the shop closed).
TEST(BoardCommandNames, EveryButtonOfThePanelTableIsKnown) {
    std::string script = "frames 1\nclick shop-close\n";
    for (const game::HomePanel& panel : game::HomePanels()) {
        if (panel.button) script += "click " + panel.plan.name + "\n";
        script += "click " + game::Panel::ExitButtonName(panel.plan) + "\n";
        for (const game::PanelTab& tab : panel.plan.tabs)
            script += "click " + game::TabBehaviour::ButtonName(panel.plan.name, tab) + "\n";
        for (const std::string& name : panel.contentButtons) script += "click " + name + "\n";
    }
    auto r = RunScript(MERGELINGS_BINARY, TempFolder("board-table-names"), script, "--seed 7");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.find("unknown button"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 2 (click): the button 'shop-close' is not on screen"), std::string::npos)
        << r.err;
}

// The dump's board: every place in index order with its world position and what it holds.
TEST(BoardDumpTest, PlacesInOrderWithWhatTheyHold) {
    std::string dir = TempFolder("board-dump");
    auto r =
        RunScript(MERGELINGS_BINARY, dir, "frames 1\nclick buy\nkey space\nclick career\ndump\n", "--seed 7");
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["board"].size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(j["board"][i]["index"], i);
        EXPECT_TRUE(j["board"][i]["x"].is_number());
        EXPECT_TRUE(j["board"][i]["y"].is_number());
    }
    EXPECT_EQ(j["board"][0]["monster"], 10);
    EXPECT_EQ(j["board"][0]["tier"], 1);
    EXPECT_EQ(j["board"][0]["flying"], false);
    EXPECT_EQ(j["board"][1]["box"], 10);  // our tables have no monster 1: tier 1's first
    EXPECT_EQ(j["board"][1]["opened"], false);
    EXPECT_FALSE(j["board"][2].contains("monster"));
    EXPECT_FALSE(j["board"][2].contains("box"));
    // Rows go down, columns go right.
    EXPECT_LT(j["board"][0]["x"].get<double>(), j["board"][1]["x"].get<double>());
    EXPECT_GT(j["board"][0]["y"].get<double>(), j["board"][2]["y"].get<double>());
    EXPECT_EQ(j["panels"], nlohmann::json::array({"career"}));
}

// A button under an open panel is not reached: the tap lands on the panel, as a finger's would.
TEST(BoardDumpTest, AButtonUnderAnOpenPanelIsNotPressed) {
    std::string dir = TempFolder("board-covered");
    auto r = RunScript(MERGELINGS_BINARY, dir,
                       "frames 1\nclick career\nclick buy\nexpect board.0 length 3\n"
                       "click career-close\nclick buy\nexpect board.0.monster == 10\n",
                       "--seed 7");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
