#include "game/scenes/home_panels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using Strings = std::vector<std::string>;

class HomePanelsTest : public testing_support::HomeTest {};

// The scene has one panel for each row, in the table's order, and the controller finds each by
// its name; the shortcuts older code uses reach their panels.
TEST_F(HomePanelsTest, EveryRowIsBuiltInOrderAndFoundByName) {
    StartHome();
    const std::vector<game::Panel*> built = game::Panel::All(*engine.scene());
    ASSERT_EQ(built.size(), game::HomePanels().size());
    for (size_t i = 0; i < built.size(); ++i) {
        const std::string& name = game::HomePanels()[i].plan.name;
        EXPECT_EQ(built[i]->panelName, name);
        EXPECT_EQ(home().FindPanel(name), built[i]);
        EXPECT_EQ(game::FindHomePanel(name), &game::HomePanels()[i]);
        // The buttons a row names for scripts are on its panel.
        for (const std::string& button : game::HomePanels()[i].contentButtons) {
            const std::string object = game::kButtonPrefix + button;
            EXPECT_NE(built[i]->gameObject()->FindChild(object), nullptr) << object << " is not on " << name;
        }
    }
    for (game::Panel* shortcut : {home().career, home().shop, home().exchangeDialog, home().speedX2Dialog,
                                  home().mergePlane, home().levelBonus, home().offEarning, home().rubyShop})
        EXPECT_NE(std::find(built.begin(), built.end(), shortcut), built.end());
    EXPECT_NE(home().levelUpBonus, nullptr);
    EXPECT_NE(home().offlineEarning, nullptr);
}

TEST_F(HomePanelsTest, ANameNoPanelHasOpensAndClosesNothingAndSaysSo) {
    StartHome();
    testing_support::LogCapture log;
    EXPECT_FALSE(home().OpenPanel("jukebox"));
    home().ExitPanel("jukebox");
    EXPECT_EQ(home().FindPanel("jukebox"), nullptr);
    EXPECT_EQ(game::FindHomePanel("jukebox"), nullptr);
    EXPECT_EQ(log.Count(spdlog::level::warn), 2) << log.Text();
    EXPECT_TRUE(TakeSounds().empty());
    for (const game::Panel* panel : game::Panel::All(*engine.scene())) EXPECT_FALSE(panel->IsShown());
}

std::vector<const game::HomePanel*> PanelsWithAButton() {
    std::vector<const game::HomePanel*> rows;
    for (const game::HomePanel& row : game::HomePanels())
        if (row.button) rows.push_back(&row);
    return rows;
}

class BarPanelTest : public HomePanelsTest, public ::testing::WithParamInterface<const game::HomePanel*> {};

// The bar's button named as the panel opens it as its row says, with the click or without; its
// exit button closes it with the click.
TEST_P(BarPanelTest, ItsButtonOpensItAndItsExitClosesIt) {
    const game::HomePanel& row = *GetParam();
    Quorlan::Utils::SetReturnedPlane();  // past the guide, which keeps the shop shut
    StartHome();
    TakeSounds();
    engine::GameObject* o = engine.scene()->Find(game::kButtonPrefix + row.plan.name);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->GetComponent<engine::UIButton>(), nullptr);
    o->GetComponent<engine::UIButton>()->Click();
    game::Panel* panel = home().FindPanel(row.plan.name);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(TakeSounds(), row.opening.click ? Strings{"Click"} : Strings{});
    Seconds(0.5);
    panel->Exit();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(TakeSounds(), Strings{"Click"});
}

INSTANTIATE_TEST_SUITE_P(HomePanels, BarPanelTest, ::testing::ValuesIn(PanelsWithAButton()),
                         [](const auto& info) {
                             std::string n = info.param->plan.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
