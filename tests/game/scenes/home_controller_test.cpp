/*
 * Drives the home screen's controller through its public calls and checks what the player would
 * notice: panels, sounds, toasts, balances, prices and what stands on the board. Values stored
 * before StartHome are there for start-up to read, while those stored after it reach only the
 * calls that follow. TakeSounds and TakeToasts empty their records as they return them, so each
 * check covers just what happened since the last one. A fresh game is still in the guide, which
 * changes the shop button and what the buy button sells, so tests of ordinary buying by button
 * call FinishGuide first.
 */
#include "game/scenes/home_controller.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/big_part_number.hpp"
#include "economy/config_rows.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;
using Strings = std::vector<std::string>;

class HomeControllerTest : public testing_support::HomeTest {
  protected:
    // Stores the guide's last step as done. The controller looks at the stored progress at each
    // call, so this works in the middle of a test without a restart.
    static void FinishGuide() { Utils::SetReturnedPlane(); }
    // Gives the name of the loop now playing, read from the headless audio device. The cast drops
    // const because audio() is reached through a non-const engine.
    std::string Music() const {
        return static_cast<const engine::HeadlessAudio&>(const_cast<engine::Engine&>(engine).audio())
            .CurrentLoop();
    }
};

TEST_F(HomeControllerTest, AFreshInstallStartsWithAnEmptyBoardThePriceAndTheMainMusic) {
    StartHome();
    EXPECT_EQ(board().places.size(), 4u);
    EXPECT_EQ(MonsterCount(), 0);
    // With every place free, the search gives the lowest index.
    EXPECT_EQ(board().GetEmptyPlace(), &place(0));
    EXPECT_EQ(home().buyPrice->text, "<sprite=1>" + Utils::GetPrice(0).ToString());
    EXPECT_EQ(home().numofEnterScene, 1);
    EXPECT_TRUE(CPlayerPrefs::IsRijndaelOn());
    EXPECT_FALSE(home().IsDialogShowed());
    Seconds(1);  // the music fades in
    EXPECT_EQ(Music(), "MainMusic");
    EXPECT_EQ(CoinText(), "1,000");
}

TEST_F(HomeControllerTest, StartingDuringTheSpeedBoostLeavesTheMainMusicOff) {
    // The boost is stored as the moment it ends, here 600 seconds ahead. It has to be written
    // before StartHome, because the music is chosen while the scene starts.
    CUtils::SetActionTime("speed_x2", CUtils::GetCurrentTime() + 600);
    StartHome();
    Seconds(1);
    EXPECT_NE(Music(), "MainMusic");
}

TEST_F(HomeControllerTest, TheShopButtonDoesNothingDuringTheGuide) {
    StartHome();
    home().ShowShopDialog();
    EXPECT_FALSE(home().shop->IsShown());
    EXPECT_TRUE(TakeSounds().empty());
    FinishGuide();
    home().ShowShopDialog();
    EXPECT_TRUE(home().shop->IsShown());
    EXPECT_TRUE(TakeSounds().empty());  // the shop opens without the button sound
}

struct PanelCase {
    const char* name;
    // A pointer to member, not a panel: the table of cases is built before any home scene exists,
    // and each test applies it to its own controller.
    game::Panel* game::HomeController::*panel;
    bool blocks;
};

class PanelTest : public HomeControllerTest, public ::testing::WithParamInterface<PanelCase> {};

// Shows the panel directly, past the controller's Show methods, so the answer can come only from
// the panel's own state and not from a call the controller remembers.
TEST_P(PanelTest, OnlyTheSixGamePanelsCountAsAnOpenDialog) {
    StartHome();
    game::Panel* panel = home().*GetParam().panel;
    panel->Show();
    EXPECT_EQ(home().IsDialogShowed(), GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelTest,
                         ::testing::Values(PanelCase{"newMonster", &game::HomeController::mergePlane, true},
                                           PanelCase{"shop", &game::HomeController::shop, true},
                                           PanelCase{"career", &game::HomeController::career, true},
                                           PanelCase{"exchange", &game::HomeController::exchangeDialog, true},
                                           PanelCase{"speedX2", &game::HomeController::speedX2Dialog, true},
                                           PanelCase{"levelBonus", &game::HomeController::levelBonus, true},
                                           PanelCase{"offline", &game::HomeController::offEarning, false},
                                           PanelCase{"rubyShop", &game::HomeController::rubyShop, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeControllerTest, PanelsOpenWithTheButtonSoundAndCloseWithIt) {
    StartHome();
    home().ShowCareerDialog();
    home().ShowExchangeDialog();
    home().ShowSpeedX2Dialog();
    home().ShowRubyShop();
    EXPECT_EQ(TakeSounds(), (Strings{"Click", "Click", "Click", "Click"}));
    // One call closes career, exchange and speed panels with a single click sound. The ruby shop
    // is not among them and needs its own close.
    home().CloseDialog();
    EXPECT_FALSE(home().career->IsShown());
    EXPECT_FALSE(home().exchangeDialog->IsShown());
    EXPECT_FALSE(home().speedX2Dialog->IsShown());
    EXPECT_TRUE(home().rubyShop->IsShown());
    home().CloseRubyShop();
    home().CloseMergePlane();  // hidden already: only the sound
    EXPECT_EQ(TakeSounds(), (Strings{"Click", "Click", "Click"}));
    EXPECT_FALSE(home().IsDialogShowed());
}

// The second bonus neither replaces the open one nor is lost: after two seconds of waiting it
// still needs the first to close, and then opens within half a second.
TEST_F(HomeControllerTest, ASecondLevelUpWaitsForTheFirstBonusToClose) {
    StartHome();
    home().ShowLevelBonus(2);
    EXPECT_TRUE(home().levelBonus->IsShown());  // nothing open: at once
    home().ShowLevelBonus(3);
    Seconds(2);
    home().CloseBonus();
    EXPECT_FALSE(home().levelBonus->IsShown());
    Seconds(0.5);
    EXPECT_TRUE(home().levelBonus->IsShown());
}

TEST_F(HomeControllerTest, ABonusDuringTheNewMonsterPanelFollowsItsClosing) {
    StartHome();
    home().ShowMergeNewPlane(21, 1, 1);
    home().ShowLevelBonus(2);
    Seconds(1);
    EXPECT_FALSE(home().levelBonus->IsShown());
    home().CloseMergePlane();
    Seconds(0.5);
    EXPECT_TRUE(home().levelBonus->IsShown());
}

TEST_F(HomeControllerTest, GoingToTheBackgroundStampsTheOfflineTime) {
    StartHome();
    // Moving the clock first makes a stamp from before the move fail the check. The second shift,
    // after the resume, does the same for quitting, so the pause's stamp cannot pass for it.
    device.Shift(3600);
    engine.Pause(true);
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("offline_earning"), CUtils::GetCurrentTime());
    engine.Pause(false);
    Seconds(1);
    device.Shift(10);
    engine.Quit();
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("offline_earning"), CUtils::GetCurrentTime());
}

TEST_F(HomeControllerTest, TheCoinEffectAppearsWhereAskedAndGoesAway) {
    StartHome();
    home().ShowCoinEffect({1, 2, 0});
    engine::GameObject* fx = engine.scene()->Find("CoinEffect");
    ASSERT_NE(fx, nullptr);
    ExpectAt(fx->transform.position(), {1, 2, 0});
    Seconds(1);
    EXPECT_EQ(engine.scene()->Find("CoinEffect"), nullptr);
}

// ---- buying ----

TEST_F(HomeControllerTest, BuyingWithExactlyThePriceLeavesNothingAndRaisesThePrice) {
    StartHome();
    FinishGuide();
    // A new game holds 1,000 coins, so this price takes the whole balance and tests the boundary
    // where price and coins are equal.
    Utils::SetPrice(0, BigPartNumber(1000, 0));
    home().OnBuyClick();
    EXPECT_EQ(TakeSounds(), Strings{"Buy"});
    ASSERT_NE(monster(0), nullptr);
    EXPECT_EQ(monster(0)->tier, 1);
    EXPECT_EQ(CoinText(), "0");
    const float rate = GameConfigs::intance->constantConfigData.plancoinpriceincreaserate;
    // The factor comes from the loaded configuration, so the test holds when the rate in the table
    // changes.
    EXPECT_EQ(Utils::GetPrice(0), BigPartNumber(1000, 0).Mul(rate + 1));
    EXPECT_EQ(home().buyPrice->text, "<sprite=1>" + Utils::GetPrice(0).ToString());

    home().OnBuyClick();  // the Buy sound plays before the refusal
    EXPECT_EQ(TakeSounds(), Strings{"Buy"});
    EXPECT_EQ(TakeToasts(), Strings{"Not enough coins!"});
    EXPECT_EQ(MonsterCount(), 1);
}

// A full board is checked before payment on both ways to buy, so a refusal leaves coins and price
// as they were.
TEST_F(HomeControllerTest, AFullBoardRefusesBeforeChargingAnything) {
    StartHome();
    FinishGuide();
    for (int i = 0; i < 4; ++i) Put(i, 1);
    const BigPartNumber price = Utils::GetPrice(0);
    home().OnBuyClick();
    EXPECT_EQ(TakeToasts(), Strings{"No more parking space!"});
    Seconds(3);                                                   // the toast has gone
    home().CheckAndSpawnNewPlane(MonsterOfTier(2), true, false);  // the shop alike
    EXPECT_EQ(TakeToasts(), Strings{"No more parking space!"});
    EXPECT_EQ(CoinText(), "1,000");
    EXPECT_EQ(Utils::GetPrice(0), price);
    EXPECT_EQ(MonsterCount(), 4);
}

TEST_F(HomeControllerTest, DuringTheGuideEveryPressSellsMonsterTenAndCountsEvenWhenRefused) {
    StartHome();
    // The first press leaves 1000 - 600 = 400 coins, too few for the second. The count still
    // reaches 2 with one monster on the board.
    Utils::SetPrice(0, BigPartNumber(600, 0));
    home().OnBuyClick();
    home().OnBuyClick();  // 400 coins left: refused, still counted
    EXPECT_EQ(monster(0)->monsterId, game::HomeController::kTutorialMonster);
    EXPECT_EQ(MonsterCount(), 1);
    EXPECT_EQ(Utils::GetBuyedPlane(), 2);
    EXPECT_EQ(TakeToasts(), Strings{"Not enough coins!"});
}

TEST_F(HomeControllerTest, TheNewestTierIsSoldForRubiesAtTwoMoreEachTime) {
    StartHome();
    Utils::SetUnlockedPlaneLevel(3);
    // Prices are indexed from zero, so tier 3 has index 2.
    const int k = 2, p = Utils::GetPriceRuby(k);
    // Exactly enough for three purchases: p + (p + 2) + (p + 4) = 3p + 6. The balance then ends at
    // 0 and the next price is p + 6.
    CurrencyController::SetBalance(CurrencyController::kRuby, static_cast<float>(3 * p + 6));
    for (int i = 0; i < 3; ++i) home().CheckAndSpawnNewPlane(MonsterOfTier(3), true, false);
    EXPECT_EQ(Utils::GetPriceRuby(k), p + 6);
    EXPECT_EQ(CurrencyController::GetBalance(CurrencyController::kRuby), 0.0f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(box(i), nullptr);
        EXPECT_FALSE(box(i)->opened);  // a bought box waits for a tap or the shop to close
    }
    EXPECT_EQ(CoinText(), "1,000");
    // The fourth place is still free, so only the missing rubies can cause this refusal.
    home().CheckAndSpawnNewPlane(MonsterOfTier(3), true, false);
    EXPECT_EQ(TakeToasts(), Strings{"Not enough rubies!"});
    EXPECT_EQ(box(3), nullptr);
}

// Covers both currencies: tier 3, the newest unlocked, is priced in rubies and tier 2 in coins.
// The last argument makes the purchase free, and the monsters still arrive in boxes.
TEST_F(HomeControllerTest, AFreePurchaseChangesNoBalanceAndNoPrice) {
    StartHome();
    Utils::SetUnlockedPlaneLevel(3);
    const int rubyPrice = Utils::GetPriceRuby(2);
    const BigPartNumber price = Utils::GetPrice(1);
    home().CheckAndSpawnNewPlane(MonsterOfTier(3), true, true);
    home().CheckAndSpawnNewPlane(MonsterOfTier(2), true, true);
    EXPECT_NE(box(0), nullptr);
    EXPECT_NE(box(1), nullptr);
    EXPECT_EQ(Utils::GetPriceRuby(2), rubyPrice);
    EXPECT_EQ(Utils::GetPrice(1), price);
    EXPECT_EQ(CoinText(), "1,000");
    EXPECT_EQ(CurrencyController::GetBalance(CurrencyController::kRuby), 0.0f);
}

TEST_F(HomeControllerTest, AfterTheGuideTheBuyButtonSellsARandomTierOneMonster) {
    StartHome();
    FinishGuide();
    // The four rising prices together must fit in the starting 1,000 coins, and the four monsters
    // fill the board. Only the tier is checked, since which monster comes is random.
    for (int i = 0; i < 4; ++i) home().OnBuyClick();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(monster(i), nullptr);
        EXPECT_EQ(monster(i)->tier, 1);
    }
}

}  // namespace
