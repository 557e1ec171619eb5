/*
 * Runs the event center end to end: records are subscribed under an event kind, a trigger hands
 * them a payload, and the tests read the result from names the callbacks push into one vector. The
 * center registers itself with a process-wide service locator and logs its triggers in static
 * storage, so the fixture clears both when it goes. A table of cases fixes which record class a
 * kind takes. Later tests cover changes to the list in the middle of a trigger, and the last one
 * uses the locator alone.
 */
#include "ads/game_event_center.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/service.hpp"
#include "engine/runtime/log.hpp"

namespace {

// A record class the center must not take for any group: only the exact classes are accepted.
class LoudAdsSubscriberData : public AdsSubscriberData {
  public:
    using AdsSubscriberData::AdsSubscriberData;
};

class EventCenterTest : public ::testing::Test {
  protected:
    // Initialization also puts this center into the locator, which refuses a second one. The reset
    // in the destructor is what lets the next test's fixture register its own.
    EventCenterTest() { center.Initialization(); }
    ~EventCenterTest() override {
        Service::ResetAll();
        GameEventCenter::TakeTriggerLog();
    }

    // An advert record that notes its name when called.
    std::shared_ptr<AdsSubscriberData> Ads(int id, const std::string& name) {
        // The name is copied into the lambda, but calls is reached through this, so a record may
        // be triggered only while the fixture lives.
        return std::make_shared<AdsSubscriberData>(id, [this, name] { calls.push_back(name); });
    }

    GameEventCenter center;
    std::vector<std::string> calls;
};

// The row holds a factory instead of a finished record, because the callback has to count into a
// local of the running test, which does not exist yet when the table is built.
struct RecordCase {
    const char* what;
    GameEventType kind;
    std::function<GameEventCenter::SubscriberPtr(std::function<void()>)> make;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the raw
// bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.what;
}

class RecordClassTest : public EventCenterTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordClassTest, EachGroupTakesExactlyItsOwnRecordClass) {
    const RecordCase& c = GetParam();
    int heard = 0;
    center.Subscribe(c.kind, c.make([&] { ++heard; }));
    // The payload is an integer for every row, because an IntSubscribeData is skipped without one
    // and its accepted row would then count 0. The other record classes take a callback without
    // arguments, so the value does not reach them.
    center.Trigger(c.kind, std::int32_t{3});
    EXPECT_EQ(heard, c.accepted ? 1 : 0);
    // The count shows that a wrong class is turned away at Subscribe, not merely stored and passed
    // over by Trigger.
    EXPECT_EQ(center.SubscriberCount(c.kind), c.accepted ? 1u : 0u);
}

auto AdsRecord = [](std::function<void()> f) -> GameEventCenter::SubscriberPtr {
    return std::make_shared<AdsSubscriberData>(1, f);
};
auto UiRecord = [](std::function<void()> f) -> GameEventCenter::SubscriberPtr {
    return std::make_shared<UISubscriberData>(1, f);
};
// The quantity is dropped here so that all the factories share the signature of RecordCase::make.
auto IntRecord = [](std::function<void()> f) -> GameEventCenter::SubscriberPtr {
    return std::make_shared<IntSubscribeData>(1, [f](std::int32_t) { f(); });
};
// A dynamic_cast to AdsSubscriberData would succeed on this record, so its row fails if the center
// tests for the base class instead of the exact type.
auto SubclassRecord = [](std::function<void()> f) -> GameEventCenter::SubscriberPtr {
    return std::make_shared<LoudAdsSubscriberData>(1, f);
};

// The name of a row becomes part of the test's name, so it must be unique and free of spaces and
// punctuation. Each kind appears with a class it takes and with one it refuses.
INSTANTIATE_TEST_SUITE_P(
    Groups, RecordClassTest,
    ::testing::Values(
        RecordCase{"AdsOnCoinChanged", GameEventType::CoinChanged, AdsRecord, false},
        RecordCase{"IntOnCoinChanged", GameEventType::CoinChanged, IntRecord, true},
        RecordCase{"UiOnExitScene", GameEventType::OnExitScene, UiRecord, true},
        RecordCase{"AdsOnExitScene", GameEventType::OnExitScene, AdsRecord, false},
        RecordCase{"AdsOnRewardVideoCompleted", GameEventType::RewardVideoCompleted, AdsRecord, true},
        RecordCase{"UiOnRewardVideoCompleted", GameEventType::RewardVideoCompleted, UiRecord, false},
        RecordCase{"SubclassOnRewardVideoCompleted", GameEventType::RewardVideoCompleted, SubclassRecord,
                   false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(EventCenterTest, InitializationListsEveryKindInAscendingOrderAndRegistersTheCenter) {
    ASSERT_EQ(center.gameEventList.size(), kGameEventTypes.size());
    EXPECT_EQ(center.gameEventList.front(), GameEventType::UserNameChanged);
    EXPECT_EQ(center.gameEventList.back(), GameEventType::RewardVideoIncompleted);
    // Strictly less rules out duplicates as well as disorder; the loop starts at 1 because each
    // entry is compared with the one before it.
    for (std::size_t i = 1; i < center.gameEventList.size(); ++i)
        EXPECT_LT(static_cast<int>(center.gameEventList[i - 1]), static_cast<int>(center.gameEventList[i]));
    EXPECT_EQ(Service::Get<GameEventCenter>(), &center);
}

TEST_F(EventCenterTest, ForwardAndReverseTriggersFollowSubscriptionOrder) {
    // All three records share id 1, so an id need not be unique within a kind, and a later record
    // does not replace an earlier one.
    for (const char* name : {"A", "B", "C"})
        center.Subscribe(GameEventType::RewardVideoCompleted, Ads(1, name));
    center.Trigger(GameEventType::RewardVideoCompleted);
    // The empty payload is spelled out only to reach the third argument, which walks the list from
    // the newest record to the oldest.
    center.Trigger(GameEventType::RewardVideoCompleted, {}, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "C", "B", "A"}));
}

TEST_F(EventCenterTest, TheSameRecordSubscribedTwiceIsCalledTwice) {
    auto a = Ads(1, "A");
    center.Subscribe(GameEventType::RewardVideoCompleted, a);
    center.Subscribe(GameEventType::RewardVideoCompleted, a);
    center.Trigger(GameEventType::RewardVideoCompleted);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
}

TEST_F(EventCenterTest, UnsubscribeFromOneKindRemovesEveryRecordOfThatIdThere) {
    center.Subscribe(GameEventType::RewardVideoCompleted, Ads(7, "A1"));
    center.Subscribe(GameEventType::RewardVideoCompleted, Ads(8, "B"));
    center.Subscribe(GameEventType::RewardVideoCompleted, Ads(7, "A2"));
    center.Subscribe(GameEventType::RewardVideoIncompleted, Ads(7, "A-incomplete"));
    // Id 7 sits on both sides of id 8, so removal has to go through the whole list and not stop at
    // the first match. The record of id 7 under the other kind must stay.
    center.Unsubscribe(7, GameEventType::RewardVideoCompleted);
    center.Trigger(GameEventType::RewardVideoCompleted);
    center.Trigger(GameEventType::RewardVideoIncompleted);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A-incomplete"}));
}

TEST_F(EventCenterTest, UnsubscribeByIdAloneRemovesItFromEveryKindAndUnsubscribeAllFromAll) {
    center.Subscribe(GameEventType::RewardVideoCompleted, Ads(7, "A"));
    center.Subscribe(GameEventType::RewardVideoIncompleted, Ads(7, "A"));
    center.Subscribe(GameEventType::RewardVideoIncompleted, Ads(8, "B"));
    center.Unsubscribe(7);
    EXPECT_EQ(center.SubscriberCount(GameEventType::RewardVideoCompleted), 0u);
    // Only B is left here: id 7 went from both kinds, id 8 was not touched.
    EXPECT_EQ(center.SubscriberCount(GameEventType::RewardVideoIncompleted), 1u);
    center.UnsubscribeAll();
    center.Trigger(GameEventType::RewardVideoIncompleted);
    EXPECT_TRUE(calls.empty());
}

// A rewarded-video listener that leaves in its own callback must not cost the next one its reward.
TEST_F(EventCenterTest, ARecordLeavingDuringAForwardTriggerDoesNotMakeTheNextOneMissIt) {
    // The callback shrinks the list while the center is walking it. With a plain index, removing A
    // at 0 would move B to 0 while the walk goes on to 1, giving A, C and no reward for B.
    center.Subscribe(GameEventType::RewardVideoCompleted, std::make_shared<AdsSubscriberData>(1, [this] {
                         calls.push_back("A");
                         center.Unsubscribe(1, GameEventType::RewardVideoCompleted);
                     }));
    center.Subscribe(GameEventType::RewardVideoCompleted, Ads(2, "B"));
    center.Subscribe(GameEventType::RewardVideoCompleted, Ads(3, "C"));
    center.Trigger(GameEventType::RewardVideoCompleted);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));
    // The second trigger adds only B and C, which proves that A really left during the first.
    center.Trigger(GameEventType::RewardVideoCompleted);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "B", "C"}));
}

TEST_F(EventCenterTest, DuringATriggerRemovedRecordsAreNotCalledAndAddedOnesAreCalledForwardsOnly) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reverse" : "forward");
        calls.clear();
        // Without this, the records left from the forward pass would be called in the reverse pass
        // too.
        center.UnsubscribeAll();
        // The middle one removes the record it has not reached yet (in either order) and adds one.
        center.Subscribe(GameEventType::RewardVideoCompleted, Ads(1, "A"));
        center.Subscribe(GameEventType::RewardVideoCompleted,
                         std::make_shared<AdsSubscriberData>(2, [this, reverse] {
                             calls.push_back("B");
                             // Forwards the walk still has id 3 ahead of it, in reverse id 1, so
                             // the removed record is in both cases one that would otherwise be
                             // called next.
                             center.Unsubscribe(reverse ? 1 : 3, GameEventType::RewardVideoCompleted);
                             center.Subscribe(GameEventType::RewardVideoCompleted, Ads(4, "D"));
                         }));
        center.Subscribe(GameEventType::RewardVideoCompleted, Ads(3, "C"));
        center.Trigger(GameEventType::RewardVideoCompleted, {}, reverse);
        // Forwards, D is appended ahead of the walk and is reached after B, with C gone: A, B, D.
        // In reverse the walk starts at C and moves away from the end where D is added: C, B.
        const std::vector<std::string> want =
            reverse ? std::vector<std::string>{"C", "B"} : std::vector<std::string>{"A", "B", "D"};
        EXPECT_EQ(calls, want);
    }
}

TEST_F(EventCenterTest, AQuantityRecordGetsTheIntegerAndIsSkippedWithAnErrorWithoutOne) {
    std::vector<std::int32_t> got;
    center.Subscribe(GameEventType::CoinChanged,
                     std::make_shared<IntSubscribeData>(1, [&](std::int32_t q) { got.push_back(q); }));
    center.Trigger(GameEventType::CoinChanged, std::int32_t{-25});
    // Empties the error log, so that the two errors counted below come from the string and the
    // empty payload alone.
    engine::TakeLoggedErrors();
    center.Trigger(GameEventType::CoinChanged, std::string("lots"));
    center.Trigger(GameEventType::CoinChanged);
    EXPECT_EQ(got, (std::vector<std::int32_t>{-25}));
    EXPECT_EQ(engine::TakeLoggedErrors().size(), 2u);
}

TEST_F(EventCenterTest, TriggersAreLoggedByKindNameUntilTaken) {
    // The log is shared by all centers, so anything logged before this point is dropped first.
    GameEventCenter::TakeTriggerLog();
    center.Trigger(GameEventType::RewardVideoCompleted);
    center.Trigger(GameEventType::RewardVideoIncompleted);
    EXPECT_EQ(GameEventCenter::TakeTriggerLog(),
              (std::vector<std::string>{"RewardVideoCompleted", "RewardVideoIncompleted"}));
    EXPECT_TRUE(GameEventCenter::TriggerLog().empty());
}

TEST_F(EventCenterTest, ASecondCenterMeetsTheLocatorsErrorAndTheFirstStays) {
    GameEventCenter second;
    // A try block is used instead of EXPECT_THROW because the message is checked as well as the
    // type.
    try {
        second.Initialization();
        FAIL() << "a second center was registered";
    } catch (const ServiceAlreadySetError& e) {
        EXPECT_STREQ(e.what(), "An instance of this service class has already been set!");
    }
    EXPECT_EQ(Service::Get<GameEventCenter>(), &center);
}

// The type is local to this test file, so nothing else can have registered it and its slot starts
// empty.
struct SomeService {
    int n = 0;
};

TEST(ServiceTest, GetBeforeSetIsNoneAndASecondSetKeepsTheFirst) {
    EXPECT_EQ(Service::Get<SomeService>(), nullptr);
    EXPECT_FALSE(Service::IsSet<SomeService>());
    SomeService first, second;
    Service::Set(&first);
    EXPECT_THROW(Service::Set(&second), ServiceAlreadySetError);
    EXPECT_EQ(Service::Get<SomeService>(), &first);
    // Unset frees the slot, which is why the Set of second below succeeds where the earlier one
    // threw.
    Service::Unset<SomeService>();
    EXPECT_EQ(Service::Get<SomeService>(), nullptr);
    Service::Set(&second);
    Service::Set(&first.n);  // another class, another service
    // ResetAll has to clear the slots of both classes. It also keeps the locator from holding
    // pointers to these locals after the test returns.
    Service::ResetAll();
    EXPECT_FALSE(Service::IsSet<SomeService>());
    EXPECT_FALSE(Service::IsSet<int>());
}

}  // namespace
