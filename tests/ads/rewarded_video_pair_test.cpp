// The event-driven pair of the free-ruby offer: RewardedVideoCallBack grants, RewardedVideoGroup
// shows the button or the countdown. Both hear every rewarded video, whoever asked for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/rewarded_video_call_back.hpp"
#include "ads/rewarded_video_group.hpp"
#include "ads/service.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_utils.hpp"
#include "framework/timer_text.hpp"
#include "tests/ads/rewarded_video_fixture.hpp"

namespace {

using Names = std::vector<std::string>;

// A scene with the call-back alone: no button or group, so every payment and toast here is its own
// doing. Videos are asked for by the test, as another part of the game would.
class CallBackTest : public testing_support::RewardedVideoTest {
  protected:
    CallBackTest() {
        scene().Build(
            [&] { callBack = scene().CreateObject("CallBack")->AddComponent<RewardedVideoCallBack>(); });
    }
    // Counts every subscriber to the completed event in the whole event center. That works as a
    // measure of the call-back because the count is 0 before it subscribes.
    static std::size_t Listeners() {
        return Service::Get<GameEventCenter>()->SubscriberCount(GameEventType::RewardVideoCompleted);
    }
    RewardedVideoCallBack* callBack = nullptr;
};

TEST_F(CallBackTest, ListensFromATenthOfASecondAfterItStartsUntilItGoes) {
    Frames(1);
    EXPECT_EQ(Listeners(), 0u);
    // This runs a single frame, which still falls within the tenth of a second, so the video is
    // settled with no subscriber to pay for it.
    WatchForAnotherPurpose(true);  // too early to hear
    EXPECT_EQ(Rubies(), 0);
    Seconds(0.1);
    EXPECT_EQ(Listeners(), 1u);
    scene().Destroy(callBack->gameObject());
    Frames(1);
    EXPECT_EQ(Listeners(), 0u);
    // Listeners() looks at completed videos only, so the subscription for unfinished ones is
    // checked by itself.
    EXPECT_EQ(Service::Get<GameEventCenter>()->SubscriberCount(GameEventType::RewardVideoIncompleted), 0u);
}

TEST_F(CallBackTest, EveryVideoWatchedToItsEndPaysTheRubiesWhoeverAskedForIt) {
    // Longer than the 0.1 s delay, so the call-back is listening before the first video.
    Seconds(0.2);
    Toasts();
    WatchForAnotherPurpose(true);
    EXPECT_EQ(journal.lines, Names{"other reward"});  // the requester's own reward as well
    EXPECT_EQ(Rubies(), 5);
    EXPECT_EQ(Toasts(), Names{"You got 5 free rubies"});
    EXPECT_GT(CUtils::GetActionTime(RewardedVideoCallBack::ACTION_NAME), 0);

    Seconds(3);
    WatchForAnotherPurpose(false);
    EXPECT_EQ(journal.lines, (Names{"other reward", "other failure"}));
    EXPECT_EQ(Toasts(), Names{"Video wasn't finished."});
    EXPECT_EQ(Rubies(), 5);
}

// A scene with the group but no call-back, so nothing here pays rubies or stamps a reward time. A
// test that needs the offer asleep sets the action time itself.
class GroupTest : public testing_support::RewardedVideoTest {
  protected:
    // The group with its button and countdown; `withCountdown` false leaves both countdown parts out.
    void Make(bool withCountdown = true) {
        scene().Build([&] {
            engine::GameObject* root = scene().CreateObject("Group");
            buttons = scene().CreateObject("Buttons", root);
            watch = buttons->AddComponent<engine::UIButton>();
            group = root->AddComponent<RewardedVideoGroup>();
            group->buttonGroup = buttons;
            group->watchButton = watch;
            if (!withCountdown) return;
            texts = scene().CreateObject("Texts", root);
            label = texts->AddComponent<engine::UIText>();
            timer = texts->AddComponent<TimerText>();
            timer->countUp = false;
            // Hidden from the start, so a test that finds the countdown active knows that the
            // group showed it.
            texts->SetActive(false);
            group->textGroup = texts;
            group->timerText = timer;
        });
        Frames(1);
    }

    RewardedVideoGroup* group = nullptr;
    engine::GameObject* buttons = nullptr;
    engine::UIButton* watch = nullptr;
    engine::GameObject* texts = nullptr;
    engine::UIText* label = nullptr;
    TimerText* timer = nullptr;
};

// No reward time is set here, so the offer stays awake and only the network's video decides. The
// button has to follow within a second in both directions.
TEST_F(GroupTest, TheButtonShowsOnlyWhileAVideoIsLoadedAndTheOfferIsAwake) {
    network.videoAvailable = false;
    Make();
    EXPECT_FALSE(buttons->activeSelf());
    network.videoAvailable = true;
    Seconds(1);
    EXPECT_TRUE(buttons->activeSelf());
    network.videoAvailable = false;
    Seconds(1);
    EXPECT_FALSE(buttons->activeSelf());
}

TEST_F(GroupTest, AnyFinishedVideoHidesTheButtonAndCountsDownThePeriod) {
    Make();
    Seconds(0.2);
    watch->Click();
    EXPECT_EQ(ShowCalls(), 1);
    EXPECT_EQ(Sounds(), Names{"Click"});
    EXPECT_EQ(Rubies(), 0);  // the group grants nothing itself
    network.Reward();
    network.CloseVideo();
    Frames(1);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_TRUE(texts->activeSelf());
    EXPECT_EQ(label->text, "05:00");
    EXPECT_EQ(Rubies(), 0);

    // The group stamps no reward time: with no call-back beside it the offer is awake again at once.
    CUtils::SetActionTime(RewardedVideoGroup::ACTION_NAME);
    // The timer counts down with the game's frames: 300 - 60 = 240 s, shown as 04:00. With the 241
    // s that follow, 301 s have run and the countdown is over.
    Seconds(60);
    EXPECT_EQ(label->text, "04:00");
    Seconds(241);
    EXPECT_FALSE(texts->activeSelf());  // 300 s shown, then complete
    // The end of the countdown is not enough for the button. The offer's sleep is measured from
    // the stamped time on the device clock, which the test moves past the 300 s by hand.
    device.Shift(301);
    Seconds(1);
    EXPECT_TRUE(buttons->activeSelf());

    // Someone else's video starts the countdown as well.
    Seconds(1);
    WatchForAnotherPurpose(true);
    EXPECT_TRUE(texts->activeSelf());
    EXPECT_EQ(label->text, "05:00");
}

// The game's frames stop in the background while the device clock runs on, so on return the time
// left must be worked out anew from the stamp: 300 - 200 = 100 s, or 01:40. The timer then goes on
// by itself, and two seconds later shows 01:38.
TEST_F(GroupTest, ComingBackFromTheBackgroundBringsTheCountdownInLineWithTheClock) {
    Make();
    Seconds(0.2);
    CUtils::SetActionTime(RewardedVideoGroup::ACTION_NAME);
    WatchForAnotherPurpose(true);
    ASSERT_EQ(label->text, "05:00");
    AwayFor(200);
    EXPECT_EQ(label->text, "01:40");
    EXPECT_TRUE(timer->isRunning);
    Seconds(2);
    EXPECT_EQ(label->text, "01:38");
}

TEST_F(GroupTest, StartedWhileTheOfferSleepsItShowsTheTimeLeft) {
    // Stamped before Make(), so the group finds the offer asleep in its first frame, with no video
    // event to tell it. The time left is 300 - 100.5 = 199.5 s, shown as 200 s, or 03:20.
    CUtils::SetActionTime(RewardedVideoGroup::ACTION_NAME, CUtils::GetCurrentTime() - 100.5);
    Make();
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_TRUE(texts->activeSelf());
    EXPECT_EQ(label->text, "03:20");
}

TEST_F(GroupTest, WithoutACountdownTheButtonStillFollowsTheOffer) {
    // Leaves textGroup and timerText null, so the group has to hide and show its button without
    // touching either.
    Make(false);
    Seconds(0.2);
    CUtils::SetActionTime(RewardedVideoGroup::ACTION_NAME);
    WatchForAnotherPurpose(true);
    EXPECT_FALSE(buttons->activeSelf());
    // Exactly the whole period: an age of 300 s already wakes the offer.
    device.Shift(kPeriod);
    Seconds(1);
    EXPECT_TRUE(buttons->activeSelf());
}

TEST_F(GroupTest, AVideoClosedEarlyShowsTheFailureOnceBesideTheRequestersOwn) {
    Make();
    Seconds(0.2);
    // Empties the journal of toasts, so that the single failure toast below can come only from
    // this video.
    Toasts();
    WatchForAnotherPurpose(false);
    EXPECT_EQ(journal.lines, Names{"other failure"});
    EXPECT_EQ(Toasts(), Names{"Video wasn't finished."});
    // An unfinished video starts no countdown and no sleep, so the button stays.
    EXPECT_TRUE(buttons->activeSelf());
}

}  // namespace
