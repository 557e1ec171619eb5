/*
 * Clicks the rewarded-video button over a fake advert network and checks what each path leaves
 * behind: rubies, toasts, sounds, usage lines and the reward signal. A click asks for a video; the
 * test then plays the network's part, reporting a reward and a close, or the close alone, and a
 * frame settles it. ShowCalls(), Sounds(), Toasts() and usage.Take() empty what they read, so a
 * check covers just what happened since the last such call. The last test installs its own offer
 * and calls the stored reward function by hand in place of a video.
 */
#include "ads/rewarded_video_button.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/ui.hpp"
#include "framework/c_utils.hpp"
#include "tests/ads/rewarded_video_fixture.hpp"

namespace {

using Names = std::vector<std::string>;

class ButtonTest : public testing_support::RewardedVideoTest {
  protected:
    explicit ButtonTest(int rubies = 5) : RewardedVideoTest(rubies) {
        scene().Build([&] {
            engine::GameObject* o = scene().CreateObject("Watch");
            ui = o->AddComponent<engine::UIButton>();
            button = o->AddComponent<RewardedVideoButton>();
        });
        rewarded = button->onRewarded.Connect([this] { journal.Add("rewarded"); });
        Frames(1);
    }

    engine::UIButton* ui = nullptr;
    RewardedVideoButton* button = nullptr;
    // Held by the derived fixture, so the connection is cut before the inherited journal and
    // engine go.
    engine::ScopedConnection rewarded;
};

struct RewardCase {
    int rubies;
    const char* toast;
};

// GoogleTest finds this by its name and argument type; without it a failing case would be shown as
// raw bytes, the toast's pointer among them.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.rubies << " rubies";
}

class ButtonReward : public ButtonTest, public ::testing::WithParamInterface<RewardCase> {
  protected:
    ButtonReward() : ButtonTest(GetParam().rubies) {}
};

TEST_P(ButtonReward, AVideoWatchedToItsEndPaysTheTablesRubiesAndStartsTheSleep) {
    ui->Click();
    EXPECT_EQ(ShowCalls(), 1);
    EXPECT_EQ(Sounds(), Names{"Click"});
    EXPECT_EQ(usage.Take(), Names{"RubyShop WatchAdsForFreeRuby 1"});
    EXPECT_EQ(Rubies(), 0);

    WatchToTheEnd();
    EXPECT_EQ(Toasts(), Names{GetParam().toast});
    EXPECT_EQ(Rubies(), GetParam().rubies);
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime(RewardedVideoButton::ACTION_NAME), CUtils::GetCurrentTime());
    EXPECT_EQ(journal.lines, Names{"rewarded"});
    EXPECT_FALSE(button->IsAvailableToShow());
    Frames(5);
    EXPECT_EQ(Rubies(), GetParam().rubies);  // once
}

// One ruby takes the singular, zero the plural. The config's own amount stays 5 in all three
// cases, so 1 and 0 also prove that the payment comes from the tables.
INSTANTIATE_TEST_SUITE_P(Amounts, ButtonReward,
                         ::testing::Values(RewardCase{1, "You got 1 free ruby"},
                                           RewardCase{0, "You got 0 free rubies"},
                                           RewardCase{5, "You got 5 free rubies"}));

TEST_F(ButtonTest, WithoutAVideoOrWhileTheOfferSleepsItRefusesWithAToast) {
    network.videoAvailable = false;
    ui->Click();
    EXPECT_EQ(Toasts(), (Names{"Ad is not available at the moment"}));
    Seconds(3);
    // A reward 299 s old leaves one second of the 300 s sleep. As a video is available by the next
    // click, only the sleep can refuse it. The shift of 1 s further down makes the age exactly
    // 300, which already counts as awake.
    CUtils::SetActionTime(RewardedVideoButton::ACTION_NAME, CUtils::GetCurrentTime() - (kPeriod - 1));
    network.videoAvailable = true;
    ui->Click();
    EXPECT_EQ(Toasts(), (Names{"Ad is not available at the moment"}));
    // Even a refused click makes its sound, but it asks for no video and writes no usage line.
    EXPECT_EQ(Sounds(), (Names{"Click", "Click"}));
    EXPECT_EQ(ShowCalls(), 0);
    EXPECT_EQ(usage.Take(), Names{});

    device.Shift(1);  // the period has passed
    EXPECT_TRUE(button->IsAvailableToShow());
    ui->Click();
    EXPECT_EQ(ShowCalls(), 1);
}

TEST_F(ButtonTest, AVideoClosedEarlyPaysNothingAndTheOfferStaysAwake) {
    ui->Click();
    CloseEarly();
    EXPECT_EQ(Toasts(), Names{"Video wasn't finished."});
    EXPECT_EQ(Rubies(), 0);
    // No reward time was stamped, so there is nothing for the offer to sleep from.
    EXPECT_EQ(CUtils::GetActionTime(RewardedVideoButton::ACTION_NAME), 0);
    EXPECT_TRUE(button->IsAvailableToShow());
    EXPECT_EQ(journal.lines, Names{});
}

TEST_F(ButtonTest, OnlyItsOwnVideosPayIt) {
    WatchForAnotherPurpose(true);
    WatchForAnotherPurpose(false);
    EXPECT_EQ(journal.lines, (Names{"other reward", "other failure"}));
    EXPECT_EQ(Toasts(), Names{});
    EXPECT_EQ(Rubies(), 0);
    EXPECT_TRUE(button->IsAvailableToShow());
}

TEST_F(ButtonTest, AVideoWatchedToItsEndPaysEvenWhenTheButtonWentMeanwhile) {
    ui->Click();
    scene().Destroy(button->gameObject());
    // The frame lets the destruction take effect before the network reports, so the payment and
    // its toast must manage without the button.
    Frames(1);
    WatchToTheEnd();
    EXPECT_EQ(Rubies(), 5);
    EXPECT_EQ(Toasts(), Names{"You got 5 free rubies"});
}

// The game installs its own action as the button's offer: the click takes its check and its run,
// and the button keeps its analytics, its sound and its signal.
TEST_F(ButtonTest, AnInstalledOfferTakesTheClickInPlaceOfTheButtonsOwn) {
    // The offer's check answers true to refuse: the first click stops at "checked", and the
    // second, with false, goes on to "ran".
    bool refuse = true;
    std::function<void()> rewardedHook;
    button->offer = {[&] {
                         journal.Add("checked");
                         return refuse;
                     },
                     [&](std::function<void()> rewarded) {
                         journal.Add("ran");
                         rewardedHook = std::move(rewarded);
                     }};
    ui->Click();
    EXPECT_EQ(journal.lines, Names{"checked"});
    EXPECT_EQ(usage.Take(), Names{});
    EXPECT_EQ(Sounds(), Names{"Click"});
    refuse = false;
    ui->Click();
    EXPECT_EQ(journal.lines, (Names{"checked", "checked", "ran"}));
    EXPECT_EQ(usage.Take(), Names{"RubyShop WatchAdsForFreeRuby 1"});
    EXPECT_EQ(Sounds(), Names{"Click"});
    EXPECT_EQ(ShowCalls(), 0);  // the offer asks for its own video
    ASSERT_TRUE(rewardedHook);
    rewardedHook();
    EXPECT_EQ(journal.lines.back(), "rewarded");
    scene().Destroy(button->gameObject());
    Frames(1);
    rewardedHook();  // a reward that comes after the button went tells no one
    // Two checks, one run and the single "rewarded" from before the button was destroyed.
    EXPECT_EQ(journal.lines.size(), 4u);
}

}  // namespace
