/*
 * Drives the home scene's shop through taps, direct handler calls and a fake advert network, then
 * checks offers, price texts, balances, toasts, boxes on the board and the airline level. Each
 * test seeds its state through Start, opens the panel and acts on rows the panel itself built, so
 * row objects are read again after a purchase to see their refresh. Money and the reached tier
 * live outside the panel; a change made behind an open panel needs UpdatePlaneItems before the
 * monster rows show it. Rows are indexed from 0 while tiers count from 1, so tier 3 is
 * planeItems[2].
 */
#include "game/panels/shop_dialog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_mediation_backend.hpp"
#include "ads/game_ads.hpp"
#include "ads/game_event_center.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scroll_view.hpp"
#include "engine/runtime/ui.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/plane.hpp"
#include "game/panels/airline_item.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/plane_item.hpp"
#include "game/panels/tab_behaviour.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/fake_ad_network.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Utils = Quorlan::Utils;
using Strings = std::vector<std::string>;
using Offer = game::PlaneItem::Offer;

// A base listed ahead of HomeTest is constructed before it and destroyed after it. As a plain
// member of the fixture, the network would die while the engine could still hold the pointer given
// to GameAds::Build.
struct NetworkHolder {
    testing_support::FakeAdNetwork network;
};

// The home scene past the guide (the shop opens only then), with the advert service over a fake
// network.
class ShopTest : protected NetworkHolder, public testing_support::HomeTest {
  protected:
    // The stored progress is written before StartHome, so the scene is built from it. The wait
    // runs just past kHandlersDelay, and the last two calls drop the toasts and sounds of the
    // start, so a test collects only what it caused itself.
    void Start(int reachedTier, bool video = false) {
        Utils::SetReturnedPlane();
        Utils::SetUnlockedPlaneLevel(reachedTier);
        StartHome();
        ads = GameAds::Build(*engine.scene(), &network, {"5be7a4c0", "zorbaLink"});
        Seconds(AdsMediationBackend::kHandlersDelay + 0.1);
        network.videoAvailable = video;
        TakeToasts();
        TakeSounds();
    }
    // The trigger log is reached by a static call and not through the fixture, so it is emptied
    // here instead of being carried into the next test.
    ~ShopTest() override { GameEventCenter::TakeTriggerLog(); }

    game::ShopDialog& shop() const { return *home().shop->GetComponent<game::ShopDialog>(); }
    void Open() {
        home().ShowShopDialog();
        Seconds(0.5);
    }
    // The row's button tapped as a person taps it: scrolled into view first.
    void Tap(engine::UIButton* button) {
        // A failed ASSERT returns from this helper alone and the calling test runs on, so callers
        // still check the outcome of the tap themselves.
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->gameObject()->activeInHierarchy());
        testing_support::TapOn(engine, *button);
    }
    // Takes a tier, counted from 1. The button is looked up by its name, and the lookup also
    // scrolls the row into view, which a tap at canvas coordinates depends on.
    void TapMonster(int tier) { Tap(shop().RevealBuyButton(game::PlaneItem::ButtonName(tier))); }
    // Takes a row index, counted from 0, unlike TapMonster. The airline tab has to be selected
    // first, since Tap insists that the button is active in the hierarchy.
    void TapAirline(int i) {
        shop().tab->SelectTab(game::ShopDialog::kAirlineTab);
        Tap(shop().RevealBuyButton(game::AirlineItem::ButtonName(i)));
    }
    // Two whole taps queued for one frame, as a fast finger or a second one may give.
    void TapTwiceInOneFrame(const engine::UIRect& button) {
        // The centre of the button, in canvas units: a button at x 100 and 60 wide is pressed at x
        // 130.
        const engine::Rect r = button.CanvasRect();
        const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        auto& in = engine.input();
        // Both down and up pairs are queued before a single frame runs, so the second press is
        // already waiting when the first one is handled.
        for (int i = 0; i < 2; ++i) {
            in.QueuePointerDown(at);
            in.QueuePointerUp(at);
        }
        Frames(2);
    }
    // Reads the first n rows without a bounds check, so n must not exceed the number of rows; the
    // parameterised test asserts the row count before it calls this.
    std::vector<Offer> Offers(int n) const {
        std::vector<Offer> out;
        for (int i = 0; i < n; ++i) out.push_back(shop().planeItems[static_cast<size_t>(i)]->offer);
        return out;
    }
    std::vector<int> AirlineTypes() const {
        std::vector<int> out;
        for (const game::AirlineItem* item : shop().airlineItems) out.push_back(item->type);
        return out;
    }
    static float Rubies() { return CurrencyController::GetBalance(CurrencyController::kRuby); }
    static std::string Coins() { return CurrencyController::GetCurCoin()->ToString(); }
    // Counts the places that hold a box; a monster standing on a place does not count.
    int BoxCount() const {
        int n = 0;
        for (int i = 0; i < static_cast<int>(board().places.size()); ++i) n += box(i) != nullptr;
        return n;
    }

    GameAds* ads = nullptr;
};

// ---- the monster rows ----

struct RowsCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters
    // and digits.
    const char* name;
    int reached;
    bool video;
    // Its length also sets how many rows are compared, so a case lists just enough tiers to show
    // the pattern.
    std::vector<Offer> first;  // the offers of the lowest tiers
};

class MonsterRowsTest : public ShopTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(MonsterRowsTest, OfferWhatTheHighestTierReachedAllows) {
    const RowsCase& c = GetParam();
    Start(c.reached, c.video);
    Open();
    ASSERT_EQ(shop().planeItems.size(), static_cast<size_t>(TierCount()));
    EXPECT_EQ(Offers(static_cast<int>(c.first.size())), c.first);
    // Beyond the listed prefix, the look of every row must agree with its own offer: a locked row
    // has the question mark, a tinted picture, no price and a dead button.
    for (const game::PlaneItem* item : shop().planeItems) {
        const bool locked = item->offer == Offer::Locked;
        EXPECT_EQ(item->questionMark->activeSelf(), locked) << item->tier;
        EXPECT_EQ(item->plane->color == engine::Color::White(), !locked) << item->tier;
        if (locked) {
            EXPECT_EQ(item->priceText->text, "") << item->tier;
            EXPECT_FALSE(item->buyBtn->interactable) << item->tier;
        }
    }
}

// Read each list by tier from 1. In these cases the reached tier sells for rubies once it is above
// 1, and the next one is locked. With a video ready and tier 4 or more reached, the advert sits
// two below the top: reaching 6 puts it on tier 4. Reaching 3 gives no advert even with a video.
constexpr Offer R = Offer::Ruby, A = Offer::Advert, C = Offer::Coin, L = Offer::Locked;
INSTANTIATE_TEST_SUITE_P(Reached, MonsterRowsTest,
                         ::testing::Values(RowsCase{"NewPlayer", 1, true, {C, L, L}},
                                           RowsCase{"Tier2", 2, true, {C, R, L, L}},
                                           RowsCase{"Tier3", 3, true, {C, C, R, L}},
                                           RowsCase{"Tier4WithVideo", 4, true, {C, A, C, R, L}},
                                           RowsCase{"Tier4NoVideo", 4, false, {C, C, C, R, L}},
                                           RowsCase{"Tier6WithVideo", 6, true, {C, C, C, A, C, R, L}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, RowsShowTheFirstMonsterOfTheirTierWithItsBadgeAndRankBars) {
    Start(12);
    Open();
    const auto& rows = shop().planeItems;
    // 9 and 10 stand on either side of the badge's change of colour, and the two ends of the table
    // guard the index arithmetic.
    for (int tier : {1, 9, 10, TierCount()}) {
        const game::PlaneItem& row = *rows[static_cast<size_t>(tier - 1)];
        EXPECT_EQ(row.monsterId, MonsterOfTier(tier));
        EXPECT_EQ(row.plane->sprite->name, "Monsters/" + std::to_string(MonsterOfTier(tier)));
        EXPECT_EQ(row.levelText->text, std::to_string(tier));
        EXPECT_EQ(row.lvBackground->sprite->name, tier < 10 ? "Badges/blue" : "Badges/yellow") << tier;
    }
    // The last tier fills both bars to their full width of 200, and lower tiers are measured
    // against that.
    EXPECT_EQ(rows.back()->speedProgress->size.x, 200);
    EXPECT_EQ(rows.back()->earningProgress->size.x, 200);
    EXPECT_GT(rows[1]->speedProgress->size.x, rows[0]->speedProgress->size.x);
    // The tier's price texts as the rows show them.
    EXPECT_EQ(rows[0]->priceText->text, "<sprite=1>" + Utils::GetPrice(0).ToString());
    // Row 11 is tier 12, the highest reached, so it is priced in rubies. The price functions count
    // from 0, which is why the same 11 serves both.
    EXPECT_EQ(rows[11]->priceText->text, "<sprite=2>" + std::to_string(Utils::GetPriceRuby(11)));
    // Built once: another opening refreshes the same rows.
    const game::PlaneItem* first = rows.front();
    // The pointer taken above is compared after a full close and reopen; rows built afresh would
    // differ from it or double the count.
    home().CloseShop();
    Seconds(0.5);
    Open();
    EXPECT_EQ(shop().planeItems.front(), first);
    EXPECT_EQ(shop().planeItems.size(), static_cast<size_t>(TierCount()));
}

TEST_F(ShopTest, TheTierOneRowSellsARandomTierOneMonsterInABoxThatOpensWhenTheShopCloses) {
    CurrencyController::AddCoin(BigPartNumber(1, 3), true);
    // Reaching tier 3 leaves tiers 1 and 2 on sale for coins, and both are bought below.
    Start(3);
    Open();
    // The monster is drawn at random, so its id is noted from each box and compared later with
    // what comes out of it.
    std::vector<int> bought;
    for (int i = 0; i < 3; ++i) {
        TapMonster(1);
        game::GiftBox* b = box(i);
        ASSERT_TRUE(b) << i;
        EXPECT_EQ(configs->monsterIdToMonsterData.at(b->planeIndex).tier, 1);
        bought.push_back(b->planeIndex);
    }
    EXPECT_EQ(TakeToasts(), Strings{});
    EXPECT_EQ(TakeSounds(), (Strings{"Buy", "Buy", "Buy"}));
    // The second tier's row sells its own first monster.
    TapMonster(2);
    ASSERT_TRUE(box(3));
    EXPECT_EQ(box(3)->planeIndex, MonsterOfTier(2));
    EXPECT_FALSE(box(0)->opened);

    home().CloseShop();
    // Covers both of the box's delays after the close, with 0.2 s to spare. The boxes have been on
    // the board for a while by then, and the check above shows they stay shut while the shop is
    // open.
    Seconds(game::GiftBox::kAutoOpenDelay + game::GiftBox::kReleaseDelay + 0.2);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(monster(i)) << i;
    EXPECT_EQ(monster(0)->monsterId, bought[0]);
    ExpectBoardSound();
}

TEST_F(ShopTest, ARubyRowChargesRubiesOnceAndRaisesItsPrice) {
    CurrencyController::CreditBalance(CurrencyController::kRuby, 100);
    Start(3);
    Open();
    // Read before the tap, because the purchase itself raises this price. Index 2 is tier 3, the
    // reached tier and so the ruby row.
    const int price = Utils::GetPriceRuby(2);
    const std::string coins = Coins();
    TapMonster(3);
    EXPECT_EQ(Rubies(), 100 - price);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(box(0)->planeIndex, MonsterOfTier(3));
    EXPECT_GT(Utils::GetPriceRuby(2), price);
    EXPECT_EQ(shop().planeItems[2]->priceText->text, "<sprite=2>" + std::to_string(Utils::GetPriceRuby(2)));
}

TEST_F(ShopTest, ShortMoneyOrAFullBoardChargesNothingAndSaysWhy) {
    Start(3);
    Open();
    // No rubies: the button shows disabled, and a press that gets through buys nothing.
    EXPECT_FALSE(shop().planeItems[2]->buyBtn->interactable);
    // The handler is called directly because a tap on a disabled button would not reach it; the
    // handler has to refuse by itself.
    shop().planeItems[2]->OnBuyPlaneBtnClicked();
    EXPECT_EQ(TakeToasts(), Strings{"Not enough rubies!"});
    EXPECT_EQ(BoxCount(), 0);
    Seconds(2.5);  // the toast has gone

    // Plenty of coins, so that the full board is the one reason left for refusing the purchase.
    CurrencyController::AddCoin(BigPartNumber(1, 4), true);
    for (int i = 0; i < static_cast<int>(board().places.size()); ++i) Put(i, MonsterOfTier(1));
    const std::string coins = Coins();
    shop().planeItems[0]->OnBuyPlaneBtnClicked();
    Seconds(3);
    EXPECT_EQ(TakeToasts(), Strings{"No more parking space!"});
    EXPECT_EQ(Coins(), coins);
}

TEST_F(ShopTest, TheAdvertRowGivesItsMonsterForAWatchedVideoAndThenClosesForHours) {
    Start(5, true);
    Open();
    // The reference stays on the same row object, so its offer read at the end shows the refresh
    // made by the reward.
    const game::PlaneItem& row = *shop().planeItems[2];
    ASSERT_EQ(row.offer, Offer::Advert);
    EXPECT_EQ(row.priceText->text, "<size=80%><sprite=0>Watch ads");
    const std::string coins = Coins();
    TapMonster(3);
    EXPECT_EQ(network.TakeCalls().back(), "ShowRewardedVideo RewardedVideo");
    // Starting the video gives nothing yet; the box comes after the reward and the close have been
    // delivered and two frames have run.
    EXPECT_EQ(BoxCount(), 0);
    network.Reward();
    network.CloseVideo();
    Frames(2);
    ASSERT_TRUE(box(0));
    EXPECT_EQ(box(0)->planeIndex, MonsterOfTier(3));
    EXPECT_EQ(Coins(), coins);
    // The offer is closed: the row sells for coins now.
    EXPECT_EQ(row.offer, Offer::Coin);
}

TEST_F(ShopTest, AnUnfinishedAdvertGivesNothingAndTheOfferStays) {
    Start(5, true);
    Open();
    TapMonster(3);
    network.CloseVideo();
    Frames(2);
    EXPECT_EQ(BoxCount(), 0);
    // The offers are worked out again here, so the check below does not pass on a value left from
    // before the video.
    shop().UpdatePlaneItems();
    EXPECT_EQ(shop().planeItems[2]->offer, Offer::Advert);
}

TEST_F(ShopTest, TwoPressesInOneFrameAreTwoPurchasesEachChargedOnce) {
    Start(2);
    Open();
    // The first tier priced at exactly what the player has: the first press buys, and the row it
    // refreshes turns the button off before the second (in the same frame) can charge again.
    BigWholeNumber have = *CurrencyController::GetCurCoin();
    ASSERT_EQ(Coins(), "1,000") << "a new player's coins";
    Utils::SetPrice(0, BigPartNumber(1, 1));
    shop().UpdatePlaneItems();
    TapTwiceInOneFrame(*shop().planeItems[0]->buyBtn);
    EXPECT_EQ(BoxCount(), 1);
    have.Sub(BigPartNumber(1, 1));
    EXPECT_EQ(Coins(), have.ToString());
    EXPECT_FALSE(shop().planeItems[0]->buyBtn->interactable);
}

TEST_F(ShopTest, AClosingShopSellsNothing) {
    CurrencyController::AddCoin(BigPartNumber(1, 3), true);
    Start(2);
    Open();
    game::PlaneItem& row = *shop().planeItems[0];
    game::AirlineItem& upgrade = *shop().airlineItems[0];
    const std::string coins = Coins();
    home().CloseShop();
    // No frame runs between the close and these calls, so the panel is still on its way out when
    // the handlers are pressed. Coins for the purchase are at hand, so money is not what stops the
    // monster row.
    row.OnBuyPlaneBtnClicked();
    upgrade.OnBuyAirlineBtnClicked();
    Seconds(1);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_EQ(Utils::GetUnlockedAirlineLevel(), 1);
}

// ---- the airline rows ----

TEST_F(ShopTest, AtTheFirstLevelTheNextCoinLevelAndEveryRubyLevelAreOnOffer) {
    Start(1);
    Open();
    const auto& table = configs->shopAirlineLvConfig.dataArray;
    ASSERT_EQ(shop().airlineItems.size(), 5u);
    std::vector<int> want;
    for (size_t i = 0; i < 5; ++i)
        want.push_back(i == 0 || table[i].pricethousand < 0 ? game::AirlineItem::kOnOffer
                                                            : game::AirlineItem::kLocked);
    EXPECT_EQ(AirlineTypes(), want);
    for (size_t i = 0; i < 5; ++i) {
        const game::AirlineItem& row = *shop().airlineItems[i];
        const bool ruby = table[i].pricethousand < 0;
        const bool offered = want[i] == game::AirlineItem::kOnOffer;
        EXPECT_EQ(row.rubyIcon->gameObject()->activeSelf(), offered && ruby) << i;
        EXPECT_EQ(row.coinIcon->gameObject()->activeSelf(), offered && !ruby) << i;
        EXPECT_EQ(row.priceText->text,
                  !offered ? ""
                  : ruby   ? std::to_string(table[i].pricevalue)
                           : BigPartNumber(table[i].pricevalue, table[i].pricethousand).ToString())
            << i;
        EXPECT_EQ(row.descText->text,
                  "Airline earnings increase " +
                      std::to_string(game::AirlineItem::IncreasePercent(table[i].airlineincreaserate)) + "%");
        EXPECT_FALSE(row.buyBtn->interactable) << i;  // no money yet
    }
}

TEST_F(ShopTest, ARubyLevelBoughtAheadOwnsTheLevelsItSkipsAndRaisesTheGoal) {
    const auto& table = GameConfigs::intance ? GameConfigs::intance->shopAirlineLvConfig.dataArray
                                             : std::vector<ShopAirlineLvConfigData>{};
    CurrencyController::CreditBalance(CurrencyController::kRuby, 1000);
    Start(1);
    Open();
    int ruby = -1;
    // The search starts at row 1, so at least one unowned level lies below the purchase and the
    // skipping is really tested.
    for (size_t i = 1; i < shop().airlineItems.size() && ruby < 0; ++i)
        if (configs->shopAirlineLvConfig.dataArray[i].pricethousand < 0) ruby = static_cast<int>(i);
    ASSERT_GT(ruby, 0) << "the shipped table has a ruby level past the first";
    (void)table;
    const std::string earning = home().slotManager->earningPerSecTxt->text;
    const int price = configs->shopAirlineLvConfig.dataArray[static_cast<size_t>(ruby)].pricevalue;
    TapAirline(ruby);
    EXPECT_EQ(Rubies(), 1000 - price);
    // Level 1 is the start, with row 0 on offer, so buying row n gives level n + 2. Buying row 1,
    // for example, gives level 3, and rows 0 and 1 both count as owned.
    EXPECT_EQ(Utils::GetUnlockedAirlineLevel(), ruby + 2);
    for (int i = 0; i <= ruby; ++i) {
        EXPECT_EQ(AirlineTypes()[static_cast<size_t>(i)], game::AirlineItem::kOwned) << i;
        EXPECT_EQ(shop().airlineItems[static_cast<size_t>(i)]->priceText->text, "OWNED") << i;
    }
    EXPECT_EQ(AirlineTypes()[static_cast<size_t>(ruby) + 1], game::AirlineItem::kOnOffer);
    EXPECT_EQ(home().slotManager->goal->sprite,
              home().slotManager->goalSprites[static_cast<size_t>(ruby) + 1]);
    EXPECT_EQ(TakeToasts(), Strings{});

    // A second press on the owned row (as if it came in the same frame) charges nothing.
    shop().airlineItems[static_cast<size_t>(ruby)]->type = game::AirlineItem::kOnOffer;
    shop().airlineItems[static_cast<size_t>(ruby)]->OnBuyAirlineBtnClicked();
    // The row's type was put back to kOnOffer by hand, so an unchanged balance shows that the
    // charge does not rest on that field alone.
    EXPECT_EQ(Rubies(), 1000 - price);
    (void)earning;
}

TEST_F(ShopTest, AnAirlineLevelTooDearSaysSoWithoutAnExclamationMark) {
    Start(1);
    Open();
    shop().airlineItems[0]->OnBuyAirlineBtnClicked();
    Seconds(3);  // one toast at a time
    // Finds the first row priced in rubies by the row's own flag, to get the second of the two
    // messages.
    int ruby = -1;
    for (size_t i = 0; i < shop().airlineItems.size() && ruby < 0; ++i)
        if (shop().airlineItems[i]->useGemPrice) ruby = static_cast<int>(i);
    ASSERT_GE(ruby, 0);
    shop().airlineItems[static_cast<size_t>(ruby)]->OnBuyAirlineBtnClicked();
    Seconds(3);
    EXPECT_EQ(TakeToasts(), (Strings{"Not enough coins", "Not enough rubies"}));
    EXPECT_EQ(Utils::GetUnlockedAirlineLevel(), 1);
}

TEST_F(ShopTest, ACoinLevelIsChargedOnceEvenForTwoPressesInOneFrame) {
    const ShopAirlineLvConfigData* row = nullptr;
    Start(1);
    row = &configs->shopAirlineLvConfig.dataArray[0];
    ASSERT_GE(row->pricethousand, 0);
    // Two full prices are added on top of the starting coins, so a second charge would be
    // affordable. It must be refused because the level is owned, not for lack of money.
    CurrencyController::AddCoin(BigPartNumber(row->pricevalue, row->pricethousand), true);
    CurrencyController::AddCoin(BigPartNumber(row->pricevalue, row->pricethousand), true);
    Open();
    shop().tab->SelectTab(game::ShopDialog::kAirlineTab);
    // One frame passes after the tab change, before the button's place on the canvas is read.
    Frames(1);
    BigWholeNumber once = *CurrencyController::GetCurCoin();
    once.Sub(BigPartNumber(row->pricevalue, row->pricethousand));
    TapTwiceInOneFrame(*shop().airlineItems[0]->buyBtn);
    EXPECT_EQ(Utils::GetUnlockedAirlineLevel(), 2);
    EXPECT_EQ(Coins(), once.ToString());
    EXPECT_EQ(shop().airlineItems[0]->priceText->text, "OWNED");
}

struct PercentCase {
    float rate;
    int percent;
};
class IncreasePercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(IncreasePercentTest, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(game::AirlineItem::IncreasePercent(GetParam().rate), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Rates, IncreasePercentTest,
                         ::testing::Values(PercentCase{1.0f, 0}, PercentCase{1.1f, 10}, PercentCase{1.2f, 20},
                                           PercentCase{1.125f, 12}, PercentCase{1.375f, 38},
                                           PercentCase{3.0f, 200}, PercentCase{0.5f, -50}));

// ---- the list ----

TEST_F(ShopTest, TheMonsterListShowsOnlyWholeRowsAndScrollsToAnyTier) {
    Start(1);
    Open();
    engine::ScrollView& list = *shop().planeList;
    ASSERT_GT(list.contentHeight, list.size.y);  // the shipped tiers do not fit on one page
    const auto& rows = shop().planeItems;
    EXPECT_TRUE(rows.front()->gameObject()->activeSelf());
    EXPECT_FALSE(rows.back()->gameObject()->activeSelf());
    const engine::Rect view = list.CanvasRect();
    // The last tier is locked for a new player, so this tap serves to scroll the list to its end.
    TapMonster(TierCount());
    EXPECT_TRUE(rows.back()->gameObject()->activeSelf());
    EXPECT_FALSE(rows.front()->gameObject()->activeSelf());
    for (const game::PlaneItem* row : rows) {
        if (!row->gameObject()->activeSelf()) continue;
        const engine::Rect r = row->GetComponent<engine::UIImage>()->CanvasRect();
        // Rows that remain active must lie wholly inside the view, with one canvas unit allowed
        // for rounding.
        EXPECT_GE(r.y, view.y - 1) << row->tier;
        EXPECT_LE(r.y + r.h, view.y + view.h + 1) << row->tier;
    }
}

// A finger that goes down on a row's buy button and drags scrolls the list and buys nothing; the
// same button tapped still buys.
TEST_F(ShopTest, ADragFromABuyButtonScrollsTheListInsteadOfBuying) {
    CurrencyController::AddCoin(BigPartNumber(5, 1), true);  // a few of the first two tiers
    Start(3);
    Open();
    engine::ScrollView& list = *shop().planeList;
    const engine::UIButton& buy = *shop().planeItems[1]->buyBtn;  // the second tier, for coins
    const std::string coins = Coins();
    const engine::Rect r = buy.CanvasRect();
    const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    auto& in = engine.input();
    in.QueuePointerDown(at);
    Frames(1);
    // Each offset is measured from the point of the press and not from the move before, so the
    // whole drag is 150 and not 250.
    for (float up : {20.0f, 80.0f, 150.0f}) {
        in.QueuePointerMove(at - engine::Vec2{0, up});
        Frames(1);
    }
    in.QueuePointerUp(at - engine::Vec2{0, 150});
    Frames(2);
    // The finger moves in canvas units while the list's offset is in its own units. At a scale of
    // 0.75, a drag of 150 would scroll the list by 200.
    const float scale = list.CanvasRect().h / list.size.y;  // the card's size on the canvas
    EXPECT_NEAR(list.offset(), 150 / scale, 0.5);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(BoxCount(), 0);
    EXPECT_EQ(TakeSounds(), Strings{});

    TapMonster(1);
    EXPECT_EQ(BoxCount(), 1);
    EXPECT_NE(Coins(), coins);
}

}  // namespace
