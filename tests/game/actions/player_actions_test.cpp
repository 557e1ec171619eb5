/*
 * Tests the player's actions through Check, which gives a verdict with its reason and whether the
 * player is told, and through game::Attempt, which reports whether the action went through. A
 * table of refused actions feeds one test that compares money, board and toasts around the
 * attempt; single tests then follow accepted actions to their effects on balances, prices, slots
 * and pending bonuses. The fixture starts the home scene over a fake advert network. Boxes, merges
 * and video rewards finish later, so their tests advance simulated time before reading the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ads_mediation_backend.hpp"
#include "ads/game_ads.hpp"
#include "ads/game_event_center.hpp"
#include "ads/rewarded_video_offer.hpp"
#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/economy_services.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/storage/obscured_store.hpp"
#include "framework/c_utils.hpp"
#include "game/actions/board_actions.hpp"
#include "game/actions/boost_actions.hpp"
#include "game/actions/reward_actions.hpp"
#include "game/actions/shop_actions.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/offline_earning.hpp"
#include "game/panels/speed_x2_dialog.hpp"
#include "game/progression/pending_level_bonuses.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/fake_ad_network.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using CC = CurrencyController;
using Utils = Quorlan::Utils;
using Strings = std::vector<std::string>;

// Before the engine, so that the network outlives the advert service that drives it.
struct NetworkHolder {
    testing_support::FakeAdNetwork network;
};

// The home scene after the guide, with the advert service over a fake network whose video is
// not loaded, and no toast or sound pending.
class PlayerActionsTest : protected NetworkHolder, public testing_support::HomeTest {
  protected:
    PlayerActionsTest() {
        // Has to precede StartHome, so that the scene starts for a player who is past the guide.
        Utils::SetReturnedPlane();  // the guide is done
        StartHome();
        GameAds::Build(*engine.scene(), &network, {"5be7a4c0", "zorbaLink"});
        // Waits out the advert service's handler delay with 0.1 s to spare, so that tests begin
        // with the handlers in place.
        Seconds(AdsMediationBackend::kHandlersDelay + 0.1);
        // Drops what the start itself produced, so that later readings hold the test's own toasts
        // and sounds.
        TakeToasts();
        TakeSounds();
    }
    // The log is reached through the class and not the fixture, so it is emptied here to keep one
    // test's triggers out of the next.
    ~PlayerActionsTest() override { GameEventCenter::TakeTriggerLog(); }

    static std::string Coins() { return CC::GetCurCoin()->ToString(); }
    static float Rubies() { return CC::GetBalance(CC::kRuby); }
    static void SetRubies(float n) { CC::SetBalance(CC::kRuby, n); }
    // Sets the balance where AddCoin alone would add to it: the coins are first zeroed through the
    // pointer that GetCurCoin returns.
    static void SetCoins(const BigPartNumber& n) {
        *CC::GetCurCoin() = BigWholeNumber();
        CC::AddCoin(n, true);
    }
    // Places already taken are left as they are, so a test may put its own monsters down first.
    void FillBoard() {
        for (size_t i = 0; i < board().places.size(); ++i)
            if (place(static_cast<int>(i)).IsEmpty()) Put(static_cast<int>(i), MonsterOfTier(1));
    }
    // Uses one place for each slot, counting up from place 0, so those places must be free and at
    // least as many as the slots.
    void FillSlots() {
        for (int i = 0; !home().slotManager->IsFull(); ++i) Put(i, MonsterOfTier(1))->StartFly();
    }
};

// ---- the refusals: each action's reason, and whether the player is told ----

// Any action, behind one type, so that one table can hold them all.
struct AnyAction {
    std::function<game::Verdict()> check;
    std::function<void()> run;
    // Carries the same two names as the real actions, which is what lets game::Attempt take this
    // wrapper like one of them.
    game::Verdict Check() const { return check(); }
    void Run() const { run(); }
};

// Each lambda holds its own copy of the action, so the two share no state except what the action
// points to. The copies are const inside the lambdas, so an action needs const Check and Run.
template <class Action>
AnyAction Erase(Action a) {
    return {[a] { return a.Check(); }, [a] { a.Run(); }};
}

// Declared early because the two types need each other: Refusal's arrange takes the fixture, and
// the fixture takes Refusal as its parameter.
class ActionRefusalTest;

struct Refusal {
    const char* name;
    std::function<AnyAction(ActionRefusalTest&)> arrange;  // sets the game up; returns the action
    // Compared word for word with the verdict, and with the toast when shown is true.
    std::string reason;
    // When false, the reason stays in the verdict and no toast may appear.
    bool shown;
};

class ActionRefusalTest : public PlayerActionsTest, public ::testing::WithParamInterface<Refusal> {
  public:
    // For the table's lambdas, which see only the public face.
    void Fill() { FillBoard(); }
    void Slots() { FillSlots(); }
    game::Plane* PutOn(int i, int id) { return Put(i, id); }
    game::GiftBox* BoxOn(int i, int id) { return PutBox(i, id); }
    game::ParkingPlace& At(int i) { return place(i); }
    // Static because BuyTier calls it without a fixture at hand.
    static int Tier(int t) { return MonsterOfTier(t); }
    static int Tiers() { return TierCount(); }
};

TEST_P(ActionRefusalTest, ChecksGiveTheGamesReasonAndAnAttemptChangesNothing) {
    const Refusal& c = GetParam();
    const AnyAction action = c.arrange(*this);
    const game::Verdict v = action.Check();
    EXPECT_FALSE(v.ok());
    EXPECT_EQ(v.reason(), c.reason);
    EXPECT_EQ(v.shown(), c.shown);
    // Recorded after arrange has changed the game, so that a difference below can come only from
    // the attempt.
    const std::string coins = Coins();
    const float rubies = Rubies();
    // The board is compared as its saved text, which catches a change in anything the save holds
    // without naming the parts.
    const std::string board = home().CollectBoard()->ToJson();
    EXPECT_FALSE(game::Attempt(action));
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Rubies(), rubies);
    EXPECT_EQ(home().CollectBoard()->ToJson(), board);
    // Check and Attempt have both run by now, so a Check that told the player by itself would show
    // up here as an extra toast.
    EXPECT_EQ(TakeToasts(), c.shown ? Strings{c.reason} : Strings{});
}

// Takes a tier and looks up its monster's id. The two flags ask for neither a gift box nor a free
// purchase, so the price counts.
AnyAction BuyTier(int tier) {
    return Erase(game::BuyMonster{ActionRefusalTest::Tier(tier), false, false});
}

// The lambdas run inside the test, once the home scene stands; registering the table touches
// nothing in the game.
INSTANTIATE_TEST_SUITE_P(
    Actions, ActionRefusalTest,
    ::testing::Values(
        Refusal{"BuyMonsterOnAFullBoard",
                [](ActionRefusalTest& r) {
                    r.Fill();
                    return BuyTier(1);
                },
                "No more parking space!", true},
        Refusal{"BuyMonsterShortOfCoins",
                [](ActionRefusalTest&) {
                    // Prices are indexed from 0, so index 0 is tier 1; this puts it out of the
                    // player's reach.
                    Utils::SetPrice(0, BigPartNumber(1, 9));
                    return BuyTier(1);
                },
                "Not enough coins!", true},
        Refusal{"BuyMonsterShortOfRubies",
                [](ActionRefusalTest&) {
                    Utils::SetUnlockedPlaneLevel(2);  // the newest tier sells for rubies
                    return BuyTier(2);
                },
                "Not enough rubies!", true},
        Refusal{"BuyMonsterNotInTheTable",
                [](ActionRefusalTest&) {
                    // The purchase is marked free, which rules money out and leaves the unknown id
                    // as the ground for refusal.
                    return Erase(game::BuyMonster{987654, false, true});
                },
                "monster 987654 is not in the monster table", false},
        Refusal{"OpenBoxOpenAlready",
                [](ActionRefusalTest& r) {
                    game::GiftBox* box = r.BoxOn(0, r.Tier(1));
                    // No time passes before the check, so the opened box has not yet given way to
                    // its monster and the pointer is still good.
                    box->OpenBox();
                    return Erase(game::OpenBox{box});
                },
                "the box is open already", false},
        Refusal{"MoveMonsterOntoABox",
                [](ActionRefusalTest& r) {
                    r.BoxOn(1, r.Tier(1));
                    return Erase(game::MoveMonster{r.PutOn(0, r.Tier(1)), &r.At(1)});
                },
                "the place is taken", false},
        Refusal{"MergeMonstersOfTwoTiers",
                [](ActionRefusalTest& r) {
                    r.PutOn(1, r.Tier(2));
                    return Erase(game::MergeMonsters{r.PutOn(0, r.Tier(1)), &r.At(1)});
                },
                "the monsters' tiers differ", false},
        Refusal{"MergeMonstersOfTheTopTier",
                [](ActionRefusalTest& r) {
                    // Tiers count from 1, so the number of tiers is also the top tier. Two equal
                    // monsters are used, which leaves the tier limit as the reason and not a
                    // difference between them.
                    const int top = r.Tier(r.Tiers());
                    r.PutOn(1, top);
                    return Erase(game::MergeMonsters{r.PutOn(0, top), &r.At(1)});
                },
                "the top tier does not merge", false},
        Refusal{"SwapMonsterWithABox",
                [](ActionRefusalTest& r) {
                    r.BoxOn(1, r.Tier(1));
                    return Erase(game::SwapMonsters{r.PutOn(0, r.Tier(1)), &r.At(1)});
                },
                "the place holds no monster to meet", false},
        Refusal{"SellMonsterInBattle",
                [](ActionRefusalTest& r) {
                    game::Plane* m = r.PutOn(0, r.Tier(1));
                    m->StartFly();
                    return Erase(game::SellMonster{m});
                },
                "the monster is out in battle", false},
        Refusal{"SendToBattleWithEverySlotTaken",
                [](ActionRefusalTest& r) {
                    // The slots must fill before place 3 is reached, since the next line puts the
                    // refused monster there.
                    r.Slots();
                    return Erase(game::SendToBattle{r.PutOn(3, r.Tier(1))});
                },
                "All battle slots taken!", true},
        Refusal{"CallBackAStandingMonster",
                [](ActionRefusalTest& r) { return Erase(game::CallBack{r.PutOn(0, r.Tier(1))}); },
                "the monster is not out in battle", false},
        Refusal{"BuyAirlineLevelShortOfCoins",
                [](ActionRefusalTest&) {
                    return Erase(game::BuyAirlineLevel{0, game::Price::Coins(BigPartNumber(1, 9))});
                },
                "Not enough coins", true},
        Refusal{"BuyAirlineLevelShortOfRubies",
                [](ActionRefusalTest&) {
                    return Erase(game::BuyAirlineLevel{0, game::Price::Rubies(5)});
                },
                "Not enough rubies", true},
        Refusal{"BuyAirlineLevelHeldAlready",
                [](ActionRefusalTest&) {
                    // Row i sells level i + 2, so row 0 stands for level 2, which is held here. A
                    // free price keeps money out of the refusal.
                    Utils::SetUnlockedAirlineLevel(2);
                    return Erase(game::BuyAirlineLevel{0, game::Price::Free()});
                },
                "airline level 2 is held already", false},
        Refusal{"BuyAirlineLevelNotOnOffer",
                [](ActionRefusalTest&) {
                    // The last field says whether the row is on offer; the row's own price plays
                    // no part.
                    return Erase(game::BuyAirlineLevel{3, game::Price::Free(), false});
                },
                "the row is not on offer", false},
        Refusal{"WatchForShopMonsterOnAFullBoard",
                [](ActionRefusalTest& r) {
                    r.Fill();
                    return Erase(game::WatchForShopMonster{r.Tier(2), {}});
                },
                "No more parking space!", true},
        Refusal{"ExchangeSpeedShortOfCoinPoints",
                [](ActionRefusalTest&) {
                    return Erase(game::ExchangeSpeed{1, 100});
                },
                "Not enough coins!", true},
        Refusal{"BuyBoostShortOfRubies", [](ActionRefusalTest&) { return Erase(game::BuyBoost{5}); },
                "Not enough rubies!", true},
        Refusal{"WatchAdvertWithNoVideo",
                [](ActionRefusalTest&) {
                    // Needs no arranging, because the fixture's network starts without a loaded
                    // video.
                    return Erase(game::WatchAdvert{[] {}, nullptr});
                },
                "Ad is not available at the moment", true},
        Refusal{"TakeFreeRubiesWithNoVideo", [](ActionRefusalTest&) { return Erase(game::TakeFreeRubies{}); },
                "Ad is not available at the moment", true},
        Refusal{"TripleOfflineEarningShortOfRubies",
                [](ActionRefusalTest&) {
                    // The earning is zero and the price 10 rubies, so what is refused is the
                    // price.
                    return Erase(game::TakeOfflineEarning{BigWholeNumber(), 10});
                },
                "Not enough rubies!", true},
        Refusal{"ClaimLevelBonusNoneOffered",
                [](ActionRefusalTest&) {
                    // No level has been added to the pending bonuses, so even an empty reward
                    // cannot be claimed.
                    return Erase(game::ClaimLevelBonus{0, {}});
                },
                "no level bonus is offered", false}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// ---- the effects on the balances and the board ----

TEST_F(PlayerActionsTest, BuyingAMonsterPaysItsCoinPriceRaisesItAndPutsItOnTheFirstFreePlace) {
    SetCoins(BigPartNumber(500, 0));
    Utils::SetPrice(0, BigPartNumber(200, 0));
    // Takes place 0, which makes place 1 the first free one, where the bought monster must then
    // stand.
    Put(0, MonsterOfTier(1));
    ASSERT_TRUE(game::Attempt(game::BuyMonster{MonsterOfTier(1), false, false}));
    EXPECT_EQ(Coins(), "300");
    EXPECT_NE(Utils::GetPrice(0), BigPartNumber(200, 0));
    ASSERT_NE(monster(1), nullptr);
    EXPECT_EQ(monster(1)->monsterId, MonsterOfTier(1));
    // The buy button has to show the raised price straight away, not the 200 just paid.
    EXPECT_EQ(home().buyPrice->text, "<sprite=1>" + Utils::GetPrice(0).ToString());
    ExpectBoardSound();
}

TEST_F(PlayerActionsTest, AShopPurchaseOfTheNewestTierPaysRubiesAndArrivesInABox) {
    Utils::SetUnlockedPlaneLevel(2);
    const int price = Utils::GetPriceRuby(1);
    // One ruby over the price: exactly 1 left proves that the old price was charged and not the
    // one raised by the purchase.
    SetRubies(static_cast<float>(price) + 1);
    const std::string coins = Coins();
    ASSERT_TRUE(game::Attempt(game::BuyMonster{MonsterOfTier(2), true, false}));
    EXPECT_EQ(Rubies(), 1.0f);
    EXPECT_EQ(Coins(), coins);
    // Tier 2 is at index 1, and a purchase for rubies raises its price by 2.
    EXPECT_EQ(Utils::GetPriceRuby(1), price + 2);
    ASSERT_NE(box(0), nullptr);
    EXPECT_EQ(box(0)->planeIndex, MonsterOfTier(2));
}

TEST_F(PlayerActionsTest, AFreeMonsterCostsNothingEvenWithNoMoney) {
    SetCoins(BigPartNumber(0, 0));
    // A price far above the empty purse, so the purchase can succeed only because it is free.
    Utils::SetPrice(0, BigPartNumber(1, 9));
    ASSERT_TRUE(game::Attempt(game::BuyMonster{MonsterOfTier(1), true, true}));
    EXPECT_EQ(Coins(), "0");
    EXPECT_NE(box(0), nullptr);
}

TEST_F(PlayerActionsTest, AnOpenedBoxGivesItsMonsterItsPlaceHalfASecondLater) {
    PutBox(2, MonsterOfTier(3));
    ASSERT_TRUE(game::Attempt(game::OpenBox{box(2)}));
    EXPECT_TRUE(box(2)->opened);
    // A second opening is refused during the wait as well, before the monster is out.
    EXPECT_FALSE((game::OpenBox{box(2)}.Check()));
    Seconds(game::GiftBox::kReleaseDelay + 0.1);
    EXPECT_EQ(box(2), nullptr);
    ASSERT_NE(monster(2), nullptr);
    EXPECT_EQ(monster(2)->monsterId, MonsterOfTier(3));
}

TEST_F(PlayerActionsTest, SellingPaysHalfThePriceAndEmptiesThePlace) {
    SetCoins(BigPartNumber(0, 0));
    // Index 1 is the price of tier 2; half of 400 gives the 200 expected below.
    Utils::SetPrice(1, BigPartNumber(400, 0));
    game::Plane* m = Put(1, MonsterOfTier(2));
    ASSERT_TRUE(game::Attempt(game::SellMonster{m}));
    EXPECT_EQ(Coins(), "200");
    // The place is read a frame after the sale, when the sold monster is gone from it.
    Frames(1);
    EXPECT_EQ(monster(1), nullptr);
    EXPECT_TRUE(place(1).IsEmpty());
}

TEST_F(PlayerActionsTest, MovesSwapsAndMergesGoWhereTheChecksSay) {
    game::Plane* a = Put(0, MonsterOfTier(1));
    game::Plane* b = Put(1, MonsterOfTier(2));
    ASSERT_TRUE(game::Attempt(game::MoveMonster{a, &place(2)}));
    EXPECT_EQ(monster(2), a);
    EXPECT_TRUE(place(0).IsEmpty());
    // Tier 1 against tier 2: these two may swap but not merge, so the same pair serves both
    // checks.
    EXPECT_FALSE((game::MergeMonsters{a, &place(1)}.Check()));
    ASSERT_TRUE(game::Attempt(game::SwapMonsters{a, &place(1)}));
    EXPECT_EQ(monster(1), a);
    EXPECT_EQ(b->parkingPlace, &place(2));
    // After the swap a stands on place 1 and b on place 2. The new tier 1 monster can therefore
    // merge into a, which leaves a tier 2 monster on place 1 and nothing on place 0.
    game::Plane* c = Put(0, MonsterOfTier(1));
    ASSERT_TRUE(game::Attempt(game::MergeMonsters{c, &place(1)}));
    Seconds(game::Plane::kMergeTime + 0.1);
    ASSERT_NE(monster(1), nullptr);
    EXPECT_EQ(monster(1)->tier, 2);
    EXPECT_EQ(monster(0), nullptr);
    ExpectBoardSound();
    EXPECT_TRUE(TakeToasts().empty());
}

TEST_F(PlayerActionsTest, SentToBattleAMonsterTakesASlotAndCalledBackGivesItBack) {
    game::Plane* m = Put(0, MonsterOfTier(1));
    ASSERT_TRUE(game::Attempt(game::SendToBattle{m}));
    EXPECT_TRUE(m->flying);
    EXPECT_EQ(home().slotManager->numRun, 1);
    EXPECT_FALSE((game::SendToBattle{m}.Check()));
    ASSERT_TRUE(game::Attempt(game::CallBack{m}));
    // The slot is free as soon as the monster is called back, although it is still travelling. A
    // second call is therefore refused with a reason of its own, not the one for a monster that
    // never left.
    EXPECT_EQ(home().slotManager->numRun, 0);
    EXPECT_EQ(game::CallBack{m}.Check().reason(), "the monster is on its way home already");
}

TEST_F(PlayerActionsTest, AnAirlineLevelIsPaidOnceAndHeld) {
    SetRubies(7);
    // One const action attempted twice: the first pays 5 of the 7 rubies and raises the level to
    // 2, the second must leave both as they are.
    const game::BuyAirlineLevel buy{0, game::Price::Rubies(5)};
    ASSERT_TRUE(game::Attempt(buy));
    EXPECT_EQ(Rubies(), 2.0f);
    EXPECT_EQ(Utils::GetUnlockedAirlineLevel(), 2);
    EXPECT_FALSE(game::Attempt(buy));
    EXPECT_EQ(Rubies(), 2.0f);
}

TEST_F(PlayerActionsTest, AirlinePricesFollowTheSignOfTheirThousands) {
    ShopAirlineLvConfigData row;
    row.pricevalue = 12;
    // A negative value here marks a ruby price, with pricevalue as the whole amount; otherwise the
    // two fields together form a coin price.
    row.pricethousand = -1;
    EXPECT_EQ(game::AirlinePrice(row).money, game::Price::Money::Rubies);
    EXPECT_EQ(game::AirlinePrice(row).amount, 12.0f);
    row.pricethousand = 2;
    EXPECT_EQ(game::AirlinePrice(row).money, game::Price::Money::Coins);
    EXPECT_EQ(game::AirlinePrice(row).coins.ToString(), BigPartNumber(12, 2).ToString());
}

TEST_F(PlayerActionsTest, AnExchangeTradesCoinPointsForSpeed) {
    CC::SetBalance(CC::kCoin, 250);
    // Buys 2 of speed for 200 points, leaving 50 of the 250.
    ASSERT_TRUE(game::Attempt(game::ExchangeSpeed{2, 200}));
    EXPECT_EQ(CC::GetBalance(CC::kCoin), 50.0f);
    EXPECT_EQ(CC::GetBalance(CC::kSpeed), 2.0f);
}

TEST_F(PlayerActionsTest, ABoughtBoostCostsItsRubiesAndAddsItsTime) {
    SetRubies(6);
    ASSERT_TRUE(game::Attempt(game::BuyBoost{5}));
    EXPECT_EQ(Rubies(), 1.0f);
    EXPECT_NEAR(game::SpeedX2Dialog::TimeLeft(), game::SpeedX2Dialog::BUY_TIME, 1.0f);
}

TEST_F(PlayerActionsTest, AWatchedAdvertRewardsOnlyWhenWatchedToItsEnd) {
    network.videoAvailable = true;
    // Gives the advert service time to pick up the video; without one the attempt would be
    // refused, as in the table above.
    Seconds(1);
    int watched = 0;
    int unfinished = 0;
    ASSERT_TRUE(game::Attempt(game::WatchAdvert{[&] { ++watched; }, [&] { ++unfinished; }}));
    // Reward and then close is a video watched to its end, after which the first callback runs and
    // the second must not.
    network.Reward();
    network.CloseVideo();
    Seconds(1);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(unfinished, 0);
}

TEST_F(PlayerActionsTest, TakingTheOfflineEarningPaysItOnceAndForgetsTheKeptOffer) {
    SetCoins(BigPartNumber(0, 0));
    SetRubies(12);
    // The kept offer differs from the 300 taken, so the coins show which of the two was paid.
    EconomyServices::Obscured().SetString(game::OfflineEarning::OFFER_KEY, "100");
    ASSERT_TRUE(game::Attempt(game::TakeOfflineEarning{*game::OfflineEarning::FromDigits("300"), 10}));
    EXPECT_EQ(Coins(), "300");
    EXPECT_EQ(Rubies(), 2.0f);
    EXPECT_FALSE(game::OfflineEarning::KeptOffer());
}

TEST_F(PlayerActionsTest, ALevelBonusGrantsItsRewardsOnceAndIsNoLongerPending) {
    // Without a pending level the claim would be refused, as the table above shows.
    game::PendingLevelBonuses::Add(3);
    SetRubies(0);
    const int slots = Utils::GetNumOfSlot();
    const size_t places = board().places.size();
    game::LevelUpBonus::Reward reward;
    reward.type = BonusType::Park_Airline_Ruby;
    reward.rubies = 4;
    // Asks for a parking place on top of the slot and the rubies; with the home scene running, it
    // joins the board at once.
    reward.place = true;
    ASSERT_TRUE(game::Attempt(game::ClaimLevelBonus{3, reward}));
    EXPECT_EQ(Rubies(), 4.0f);
    EXPECT_EQ(Utils::GetNumOfSlot(), slots + 1);
    EXPECT_EQ(board().places.size(), places + 1);
    EXPECT_TRUE(game::PendingLevelBonuses::Get().empty());
}

}  // namespace

TEST_F(PlayerActionsTest, TheShopOffersTheNextAirlineLevelAndEveryLaterOneSoldForRubies) {
    // The shipped rows: coins, coins, rubies, coins, rubies.
    const auto& rows = GameConfigs::intance->shopAirlineLvConfig.dataArray;
    ASSERT_GE(rows.size(), 5u);
    ASSERT_TRUE(rows[2].pricethousand < 0 && rows[4].pricethousand < 0);
    // The row lists expected below hold for this pattern of coins and rubies alone, so a table
    // with another pattern stops the test here.
    ASSERT_TRUE(rows[0].pricethousand >= 0 && rows[1].pricethousand >= 0 && rows[3].pricethousand >= 0);
    auto offered = [&] {
        std::vector<int> out;
        // Starts one before the first row and ends one past the last, since a row outside the
        // table must count as not on offer.
        for (int i = -1; i <= static_cast<int>(rows.size()); ++i)
            if (game::AirlineOnOffer(i)) out.push_back(i);
        return out;
    };
    using Rows = std::vector<int>;
    // Row 0 is next, and rows 2 and 4 sell for rubies; the coin rows 1 and 3 wait their turn.
    EXPECT_EQ(offered(), (Rows{0, 2, 4}));
    Utils::SetUnlockedAirlineLevel(3);  // rows 0 and 1 held
    // The next row is now 2, itself a ruby row, so it is listed once and coin row 3 still waits.
    EXPECT_EQ(offered(), (Rows{2, 4}));
    Utils::SetUnlockedAirlineLevel(4);
    EXPECT_EQ(offered(), (Rows{3, 4}));
    // Row i sells level i + 2, so the last row's level is the row count plus 1 and nothing remains
    // to sell.
    Utils::SetUnlockedAirlineLevel(static_cast<int>(rows.size()) + 1);
    EXPECT_EQ(offered(), Rows{});
}

TEST_F(PlayerActionsTest, PayingForAMonsterDebitsItsPriceAndRaisesItWithoutTouchingTheBoard) {
    SetCoins(BigPartNumber(500, 0));
    Utils::SetPrice(0, BigPartNumber(200, 0));
    // Takes the tier itself, where BuyMonster takes a monster id.
    game::PayForMonster(1);
    EXPECT_EQ(Coins(), "300");
    EXPECT_EQ(Utils::GetPrice(0).ToString(), "230");  // 15 % more, as the tables say
    Utils::SetUnlockedPlaneLevel(2);                  // the newest tier sells for rubies
    const int price = Utils::GetPriceRuby(1);
    // Holds exactly the price, so a balance of 0 shows that it was charged before the raise.
    SetRubies(static_cast<float>(price));
    game::PayForMonster(2);
    EXPECT_EQ(Rubies(), 0.0f);
    EXPECT_EQ(Utils::GetPriceRuby(1), price + 2);
    EXPECT_EQ(Coins(), "300");
    EXPECT_EQ(monster(0), nullptr);
    EXPECT_EQ(box(0), nullptr);
}

TEST_F(PlayerActionsTest, ALevelBonusGrantedAwayFromTheBoardCountsItsSlotAndPlaceForTheNextStart) {
    Utils::SetPlayerLevel(5);
    game::PendingLevelBonuses::Add(4);
    game::PendingLevelBonuses::Add(5);
    SetCoins(BigPartNumber(0, 0));
    const int slots = Utils::GetNumOfSlot();
    const int places = Utils::GetNumOfPlaces();
    // The saved number of places and the places standing on the board are tracked apart, because
    // this grant raises the first and leaves the second.
    const size_t shown = board().places.size();
    game::LevelUpBonus::Reward reward;
    reward.type = BonusType::Park_Airline;
    reward.place = true;
    game::GrantLevelBonus(4, reward);
    EXPECT_EQ(Utils::GetNumOfSlot(), slots + 1);
    EXPECT_EQ(Utils::GetNumOfPlaces(), places + 1);
    EXPECT_EQ(board().places.size(), shown);  // the home scene spawns its own
    // Granting level 4 settles that level alone; level 5 stays pending.
    EXPECT_EQ(game::PendingLevelBonuses::Get(), std::vector<int>{5});
    // Clears the place flag and type of the first reward, so that they do not carry over into the
    // coin bonus.
    reward = {};
    reward.type = BonusType::Coin;
    reward.coins = BigPartNumber(750, 0);
    reward.rubies = 9;  // not a ruby bonus: not granted
    game::GrantLevelBonus(5, reward);
    EXPECT_EQ(Coins(), "750");
    // Still one more than at the start: the coin bonus adds no slot.
    EXPECT_EQ(Utils::GetNumOfSlot(), slots + 1);
    EXPECT_TRUE(game::PendingLevelBonuses::Get().empty());
}

TEST_F(PlayerActionsTest, TakenFreeRubiesArePaidWhenTheVideoEndsAndThenWhoAskedIsTold) {
    network.videoAvailable = true;
    Seconds(1);
    SetRubies(0);
    std::vector<float> told;  // the rubies held when told
    // The callback notes the balance at the moment it runs, so the value it stores shows that the
    // rubies were paid before the caller was told.
    ASSERT_TRUE(game::Attempt(game::TakeFreeRubies{[&] { told.push_back(Rubies()); }}));
    EXPECT_TRUE(told.empty());
    network.Reward();
    network.CloseVideo();
    Seconds(1);
    // Read from the table instead of written out, so the test holds when the reward is rebalanced.
    const auto paid = static_cast<float>(GameConfigs::intance->constantConfigData.adrewardgem);
    EXPECT_EQ(told, std::vector<float>{paid});
    EXPECT_EQ(Rubies(), paid);
    EXPECT_GT(CUtils::GetActionTime(rewarded_video_offer::kActionName), 0);  // the sleep has started
}
