#include "game/panels/career_dialog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_utils.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/stats_info.hpp"
#include "game/panels/tab_behaviour.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;
using Strings = std::vector<std::string>;

class CareerTest : public testing_support::HomeTest {
  protected:
    game::CareerDialog& career() const { return *home().career->GetComponent<game::CareerDialog>(); }
    game::StatsInfo& stats() const { return *career().statsInfo; }
    static std::string Picture(const engine::UIImage* image) {
        return image && image->sprite ? image->sprite->name : "";
    }
    static void Boost(bool on) {
        CUtils::SetActionTime(Utils::SPEED_X2, CUtils::GetCurrentTime() + (on ? 600 : -1));
    }
    // The battle's rate as its own text shows it, without "/second".
    std::string BattleRate() const {
        std::string text = home().slotManager->earningPerSecTxt->text;
        const std::string suffix = "/second";
        EXPECT_TRUE(text.ends_with(suffix)) << text;
        return text.substr(0, text.size() - suffix.size());
    }
};

// The highest tier reached: its first monster's picture, its number, and the badge the board's
// places give it (blue below 10, yellow from 10 on).
class HighestTierTest : public CareerTest,
                        public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(HighestTierTest, ShowsItsFirstMonsterItsNumberAndItsBadge) {
    const auto [tier, badge] = GetParam();
    Utils::SetUnlockedPlaneLevel(tier);
    StartHome();
    home().ShowCareerDialog();
    EXPECT_EQ(stats().levelText->text, std::to_string(tier));
    EXPECT_EQ(Picture(stats().unlockedPlane), "Monsters/" + std::to_string(MonsterOfTier(tier)));
    EXPECT_EQ(Picture(stats().lvBackground), badge);
}

INSTANTIATE_TEST_SUITE_P(Tiers, HighestTierTest,
                         ::testing::Values(std::pair{1, "Badges/blue"}, std::pair{9, "Badges/blue"},
                                           std::pair{10, "Badges/yellow"}, std::pair{14, "Badges/yellow"}));

TEST_F(CareerTest, ShowsTheLevelAndTheCoinsAsTheyAreWhenItOpens) {
    Utils::SetPlayerLevel(7);
    StartHome();
    home().ShowCareerDialog();
    EXPECT_EQ(stats().levelTxt->text, "Level 7");
    EXPECT_EQ(stats().totalEarningTxt->text, CoinText());
    EXPECT_EQ(TakeSounds(), Strings{"Click"});

    // Read when it opens, not while it shows: the next opening has the new figures.
    CurrencyController::AddCoin(BigPartNumber(5, 1), true);
    Utils::SetPlayerLevel(8);
    Frames(2);
    EXPECT_EQ(stats().levelTxt->text, "Level 7");
    home().CloseDialog();
    home().ShowCareerDialog();
    EXPECT_EQ(stats().levelTxt->text, "Level 8");
    EXPECT_EQ(stats().totalEarningTxt->text, CoinText());
}

// The same rate as the battle's text, road upgrade and boost counted, without "/second"; a boost
// that ends while the panel shows halves it within one frame, and one that starts doubles it.
TEST_F(CareerTest, TheRateIsTheBattlesAndFollowsTheBoostWithinAFrame) {
    Utils::SetUnlockedAirlineLevel(4);
    Boost(true);
    StartHome();
    home().slotManager->RunAPlane(GameConfigs::intance->GetEarningPerSec(5));
    Frames(2);
    home().ShowCareerDialog();
    const std::string boosted = stats().earningPerSecondTxt->text;
    EXPECT_EQ(boosted, BattleRate());
    const BigWholeNumber stored = *home().slotManager->EarningPerSec();
    EXPECT_EQ(boosted, stored.Multiply(2 * game::RunSlotManager::AirlineFactor()).ToString());

    Boost(false);
    Frames(1);
    EXPECT_EQ(stats().earningPerSecondTxt->text,
              stored.Multiply(game::RunSlotManager::AirlineFactor()).ToString());
    Frames(1);
    EXPECT_EQ(stats().earningPerSecondTxt->text, BattleRate());
    Boost(true);
    Frames(1);
    EXPECT_EQ(stats().earningPerSecondTxt->text, boosted);
}

// It opens on its stats whatever page it was left on; the tabs switch pages with the button
// sound, one page at a time.
TEST_F(CareerTest, OpensOnTheStatsAndItsTabsShowOnePageAtATime) {
    StartHome();
    home().ShowCareerDialog();
    game::TabBehaviour& tabs = *career().tab;
    ASSERT_EQ(tabs.tabs.size(), 2u);
    auto shown = [&tabs] {
        std::vector<bool> on;
        for (const auto& t : tabs.tabs) on.push_back(t.page->gameObject()->activeInHierarchy());
        return on;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
    TakeSounds();

    std::vector<int> heard;
    tabs.onTabSelected.Connect(&tabs, [&heard](int i) { heard.push_back(i); });
    tabs.tabs[1].button->onClick.Emit();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
    EXPECT_EQ(TakeSounds(), Strings{"Click"});
    tabs.SelectTab(5);  // no such tab: nothing changes
    tabs.SelectTab(-1);
    EXPECT_EQ(tabs.selected, 1);
    EXPECT_EQ(heard, (std::vector<int>{1}));

    home().CloseDialog();
    Seconds(0.5);
    home().ShowCareerDialog();
    EXPECT_EQ(tabs.selected, game::CareerDialog::kStatsTab);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
}

// The monster book: every tier's first monster, those not reached yet dark.
TEST_F(CareerTest, TheMonsterBookShowsTheTiersReachedAndDarkensTheRest) {
    Utils::SetUnlockedPlaneLevel(3);
    StartHome();
    home().ShowCareerDialog();
    const auto& book = career().tierPictures;
    ASSERT_EQ(static_cast<int>(book.size()), TierCount());
    for (int t = 1; t <= TierCount(); ++t) {
        const engine::UIImage* picture = book[static_cast<size_t>(t - 1)];
        EXPECT_EQ(Picture(picture), "Monsters/" + std::to_string(MonsterOfTier(t)));
        const bool reached = t <= 3;
        EXPECT_EQ(picture->color.r == 1.0f, reached) << "tier " << t;
    }
}

}  // namespace
