/*
 * Checks how the home scene's panels pop in, leave, stack and answer the Back key, and then how
 * each entry of game::HomePanels() is laid out. Showing or closing a panel changes IsShown at
 * once, while its scale, opacity and active flag follow over time, so the tests read some values
 * straight after the call and others after a wait. The layout fixture builds on the behaviour
 * fixture and runs its one test once per panel. Sounds are taken before an action, so that the
 * next take holds only what that action played.
 */
#include "game/panels/panel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "economy/utils.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_panels.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/home_fixture.hpp"

namespace game {
// Test names and messages say which panel, not its bytes.
void PrintTo(const HomePanel& panel, std::ostream* os) {
    *os << panel.plan.name;
}
}  // namespace game

namespace {

using Strings = std::vector<std::string>;

class PanelBehaviourTest : public testing_support::HomeTest {
  protected:
    // The key is only queued here; the frame that follows is what handles it.
    void Back() {
        engine.input().QueueKeyDown(engine::Key::Back);
        Frames(1);
    }
    void TapOn(const engine::UIRect& r) { testing_support::TapOn(engine, r); }
    static float CardScale(const game::Panel& p) { return p.card->transform.localScale.x; }
    // As it is drawn: its own opacity times its groups'.
    static float DrawnAlpha(const engine::UIImage& i) {
        return i.color.a * engine::GroupAlpha(i.gameObject());
    }
    static float DrawnAlpha(const engine::UIText& t) {
        return t.color.a * engine::GroupAlpha(t.gameObject());
    }
    // Takes taps whenever its panel is shown.
    static bool TakesTaps(const engine::UIRect& r) {
        // Both parts matter: the rect must be a tap target itself, and its object must not be
        // letting pointers through, as it does while the panel leaves.
        return r.raycastTarget && !engine::PointerPassesThrough(r.gameObject());
    }
};

TEST_F(PanelBehaviourTest, PopsInAndOutAndLetsTapsThroughWhileItLeaves) {
    StartHome();
    game::Panel& career = *home().career;
    home().ShowCareerDialog();
    EXPECT_TRUE(career.IsShown());
    // No frame has run since the panel was shown, so this also checks that it starts small and
    // faint, with no flash at full size.
    EXPECT_LT(CardScale(career), 0.8f);
    EXPECT_LT(DrawnAlpha(*career.dim), 0.1f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(CardScale(career), 1);
    // The dim is see-through even at rest, so its settled opacity is kept to compare with after
    // the panel has gone.
    const float dimmed = DrawnAlpha(*career.dim);
    EXPECT_GT(dimmed, 0.3f);
    EXPECT_FLOAT_EQ(DrawnAlpha(*career.title), 1);
    EXPECT_TRUE(TakesTaps(*career.dim));

    home().CloseDialog();
    EXPECT_FALSE(career.IsShown());
    EXPECT_FALSE(home().IsDialogShowed());
    EXPECT_TRUE(career.gameObject()->activeSelf());  // still shrinking away
    EXPECT_FALSE(TakesTaps(*career.dim));
    EXPECT_FALSE(TakesTaps(*career.exitButton));
    // A quarter of a second is enough for the way out, after which the object is switched off.
    Seconds(0.25);
    EXPECT_FALSE(career.gameObject()->activeSelf());
    // It rests as it was built, ready for the next time.
    EXPECT_FLOAT_EQ(CardScale(career), 1);
    // Read on the inactive panel: the fade has to be undone on the way out, not left for the next
    // time it is shown.
    EXPECT_FLOAT_EQ(DrawnAlpha(*career.dim), dimmed);
    EXPECT_TRUE(TakesTaps(*career.dim));
    EXPECT_TRUE(TakesTaps(*career.exitButton));
}

// The fade is the panel's as a whole: what a feature does to a part's own opacity meanwhile stays.
TEST_F(PanelBehaviourTest, ItsFadeLeavesThePartsOwnOpacityAlone) {
    StartHome();
    game::Panel& career = *home().career;
    home().ShowCareerDialog();
    Frames(2);
    EXPECT_LT(DrawnAlpha(*career.title), 1);
    // Set in the middle of the fade. A fade that wrote the title's own colour would overwrite this
    // 0.5; one that works through the group ends at 1, and 0.5 times 1 is still 0.5.
    career.title->color.a = 0.5f;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(career.title->color.a, 0.5f);
    EXPECT_FLOAT_EQ(DrawnAlpha(*career.title), 0.5f);
}

TEST_F(PanelBehaviourTest, ShownAgainWhileItLeavesItComesBackWhole) {
    StartHome();
    game::Panel& bonus = *home().levelBonus;
    home().ShowLevelBonus(2);
    Seconds(0.5);
    const float dimmed = DrawnAlpha(*bonus.dim);
    home().CloseBonus();
    // Three frames leave the panel partway out, so the next call meets an exit still running.
    Frames(3);
    home().ShowLevelBonus(3);  // the next level-up, waiting for this very panel
    EXPECT_TRUE(bonus.IsShown());
    // Longer than the way out takes, so an exit that had not been cancelled would have switched
    // the panel off by now.
    Seconds(0.5);
    EXPECT_TRUE(bonus.gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(CardScale(bonus), 1);
    EXPECT_FLOAT_EQ(DrawnAlpha(*bonus.dim), dimmed);
    EXPECT_TRUE(TakesTaps(*bonus.exitButton));
}

TEST_F(PanelBehaviourTest, ItsExitButtonTappedTwiceRunsTheCloseOnce) {
    StartHome();
    home().ShowExchangeDialog();
    Seconds(0.5);
    TakeSounds();
    TapOn(*home().exchangeDialog->exitButton);
    // The panel is already leaving and lets taps through, so this one must not reach the button; a
    // second close would add another Click.
    TapOn(*home().exchangeDialog->exitButton);
    EXPECT_EQ(TakeSounds(), Strings{"Click"});
    EXPECT_FALSE(home().exchangeDialog->IsShown());
}

TEST_F(PanelBehaviourTest, TheBackKeyClosesTheTopPanelOnlyThenTheNext) {
    StartHome();
    home().ShowRubyShop();
    home().ShowCareerDialog();  // shown last: on top
    Seconds(0.5);
    TakeSounds();
    EXPECT_EQ(game::Panel::Top(*engine.scene()), home().career);
    Back();
    EXPECT_FALSE(home().career->IsShown());
    EXPECT_TRUE(home().rubyShop->IsShown());
    EXPECT_EQ(TakeSounds(), Strings{"Click"});
    // Lets the career panel finish leaving before the next press.
    Seconds(0.5);
    Back();
    EXPECT_FALSE(home().rubyShop->IsShown());
    Seconds(0.5);
    Back();  // nothing left to close
    // Everything since the last take: the one Click is the shop's, so the third press played
    // nothing, and it did not ask the game to quit either.
    EXPECT_EQ(TakeSounds(), Strings{"Click"});
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(PanelBehaviourTest, ShowingAnOpenPanelAgainPutsItOnTop) {
    StartHome();
    home().ShowCareerDialog();
    home().ShowRubyShop();
    // The career panel is open but under the shop; the order follows the latest call, not the
    // first.
    home().ShowCareerDialog();
    EXPECT_EQ(game::Panel::Top(*engine.scene()), home().career);
}

TEST_F(PanelBehaviourTest, TheBackKeyOnTheShopOpensTheBoxesAsItsCloseButtonDoes) {
    Quorlan::Utils::SetReturnedPlane();  // the guide is done: the shop opens
    StartHome();
    PutBox(0, MonsterOfTier(1));
    home().ShowShopDialog();
    Seconds(0.5);
    Back();
    EXPECT_FALSE(home().shop->IsShown());
    // Time for the box to open on its own once the shop has closed.
    Seconds(3.2);
    // An opened box may already have left its place, so an empty place counts as well.
    EXPECT_TRUE(box(0) == nullptr || box(0)->opened);
}

TEST_F(PanelBehaviourTest, AFrameworkDialogOverAPanelTakesTheBackKeyFirst) {
    StartHome();
    home().ShowRubyShop();
    Seconds(0.5);
    // This dialog belongs to DialogController, not to the panels, yet one press must close only
    // one of the two: the dialog first, and the panel with the next.
    DialogController::instance->ShowDialog(static_cast<int>(DialogType::Settings));
    Seconds(0.5);
    Back();
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
    EXPECT_TRUE(home().rubyShop->IsShown());
    Seconds(0.5);
    Back();
    EXPECT_FALSE(home().rubyShop->IsShown());
}

class HomePanelLayoutTest : public PanelBehaviourTest,
                            public ::testing::WithParamInterface<game::HomePanel> {};

// Found by name, framed on screen, its exit button on its card; a panel that leaves the board
// free stands clear of every place of a full board and of the battle slots.
TEST_P(HomePanelLayoutTest, StandsOnScreenWithItsExitOnItsCardAndClearOfTheBoardItLeavesFree) {
    // Set before the scene starts, so that the board is built full; the loop over places below
    // relies on the same 15.
    Quorlan::Utils::SetNumOfPlaces(15);
    StartHome();
    const game::PanelPlan& plan = GetParam().plan;
    game::Panel* panel = game::Panel::Find(*engine.scene(), plan.name);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, home().FindPanel(plan.name));
    EXPECT_EQ(panel->gameObject()->name, game::kPanelPrefix + plan.name);
    EXPECT_EQ(panel->blocksBoard, plan.blocksBoard);
    // A panel has a dim exactly when it blocks the board.
    EXPECT_EQ(panel->dim != nullptr, plan.blocksBoard);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    panel->Show();
    Seconds(0.5);

    // Measured after the pop has settled, since the card's scale would shrink the rect before
    // that.
    const engine::Rect card = panel->card->GetComponent<engine::UIRect>()->CanvasRect();
    const engine::Rect screen{0, 0, 1280, 720};
    // The rects are upright, so two opposite corners inside mean that the whole card is inside.
    EXPECT_TRUE(screen.Contains({card.x, card.y}) && screen.Contains({card.x + card.w, card.y + card.h}));
    ASSERT_EQ(engine.scene()->Find(game::kButtonPrefix + game::Panel::ExitButtonName(plan)),
              panel->exitButton->gameObject());
    const engine::Rect exit = panel->exitButton->CanvasRect();
    EXPECT_TRUE(card.Contains({exit.x, exit.y}) && card.Contains({exit.x + exit.w, exit.y + exit.h}));
    EXPECT_GE(exit.w, 56);  // a finger's size
    const engine::Rect content = panel->content->CanvasRect();
    EXPECT_TRUE(card.Contains({content.x, content.y}) &&
                card.Contains({content.x + content.w, content.y + content.h}));

    // The rest concerns only panels that leave the board in play, where monsters must stay within
    // reach.
    if (plan.blocksBoard) return;
    const engine::Camera& camera = engine.camera();
    std::vector<engine::Vec3> free = {BattlePoint()};
    for (int i = 0; i < 15; ++i) free.push_back(PlacePoint(i));
    for (const engine::Vec3& at : free) {
        // A monster's reach: half a unit around the point.
        const engine::Vec2 c = camera.WorldToScreen(at), r = {0.5f * camera.pixelsPerUnit(), 0};
        // The card has to end left of the monster's left edge: at 100 pixels a unit, a point at x
        // 600 asks for a right edge below 550. Only x is compared, so the height of r stays 0.
        EXPECT_LT(card.x + card.w, c.x - r.x) << plan.name << " covers " << at.x << "," << at.y;
    }
}

INSTANTIATE_TEST_SUITE_P(HomePanels, HomePanelLayoutTest, ::testing::ValuesIn(game::HomePanels()),
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in these names, so
                             // the hyphens in panel names are replaced.
                             std::string n = info.param.plan.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
