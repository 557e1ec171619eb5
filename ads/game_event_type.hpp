/*
 * Defines the numbered kinds of event, a table of their names and two helpers that can run at
 * compile time. The numbers carry meaning: dividing one by 1000 gives its group, by which the
 * event center picks the class of subscriber record it accepts. The table serves both the name
 * lookup and the creation of the center's lists, so a kind works there only when it stands in the
 * enumeration and in the table. Nothing here can be modified at run time.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The kinds of event the event center carries. A kind's group is its value / 1000, and each group
// takes exactly one class of subscriber record (see GameEventCenter), so a kind never moves to
// another group without a new value.
enum class GameEventType : std::int32_t {
    // Group 0: interface changes, callbacks without arguments.
    UserNameChanged = 5,
    // Each value is written out, so a kind can be inserted without renumbering those after it.
    DeckNameChanged = 6,
    CreateNewDeck = 7,
    SelectedDeckChanged = 8,
    DailyCardsChanged = 9,
    SpecialOfferChanged = 10,
    FreeCoinStateChanged = 11,
    FreeGemStateChanged = 12,
    AllDailyQuestsChanged = 13,
    DailyQuestClaimed = 14,
    DailyQuestChangeToClaimable = 15,
    MainQuestClaimed = 16,
    MainQuestChangeToClaimable = 17,
    FreeLuckySpinChanged = 18,
    VipExpired = 19,
    CardInDeckChanged = 20,
    // The jump from 20 to 512 stays inside the group, since 512 / 1000 is still 0.
    OnNewTurn = 512,
    OnOpenPopup = 513,
    OnClosePopup = 514,
    OnExitScene = 515,
    // Group 1: quantities, callbacks with one integer.
    CoinChanged = 1000,
    // From 1000 to 1025 the division gives 1, so the event center accepts only IntSubscribeData
    // for these kinds.
    GemChanged = 1001,
    TopArenaRanking = 1002,
    DealDamage = 1003,
    UseHealToRecoverHp = 1004,
    PlayTurns = 1005,
    UpgradeCardTimes = 1006,
    CollectCards = 1007,
    PlayGames = 1008,
    Died = 1009,
    BuyDailyCard = 1010,
    KillMonster = 1011,
    CollectCoinInBattle = 1012,
    BattleInArena = 1013,
    PlayLuckySpin = 1014,
    UpgradeCard = 1015,
    Revive = 1016,
    UseHeroSkill = 1017,
    ReceiveFreeGem = 1018,
    ChangeMainQuest = 1019,
    UseGoldenKeyToOpenChest = 1020,
    FuseCard = 1021,
    BattleInCampaign = 1022,
    PickUpShieldsInBattles = 1023,
    ReceiveFreeCoin = 1024,
    CollectCoin = 1025,
    // Group 5: adverts, callbacks without arguments.
    InterstitialLoaded = 5001,
    InterstitialClosed = 5002,
    RewardVideoLoaded = 5003,
    // GameAds::Settle picks either this kind or the next for a closed video, never both, and
    // triggers it before the requester's callback runs.
    RewardVideoCompleted = 5004,
    // Means that the video was closed with no reward reported by then. A request refused because
    // no video was loaded triggers neither kind. A kind added to the enumeration also needs a row
    // in kGameEventTypes and a larger array size there: 20 + 26 + 5 kinds make the present 51.
    RewardVideoIncompleted = 5005,
};

// A kind with its name, as the enumeration spells it.
struct GameEventTypeInfo {
    // Rows have to follow ascending values, because the event center copies their order into
    // gameEventList and unsubscribes through it backwards.
    GameEventType type;
    std::string_view name;
};

// Every kind, in ascending value order.
inline constexpr std::array<GameEventTypeInfo, 51> kGameEventTypes = {{
    {GameEventType::UserNameChanged, "UserNameChanged"},
    {GameEventType::DeckNameChanged, "DeckNameChanged"},
    {GameEventType::CreateNewDeck, "CreateNewDeck"},
    {GameEventType::SelectedDeckChanged, "SelectedDeckChanged"},
    {GameEventType::DailyCardsChanged, "DailyCardsChanged"},
    {GameEventType::SpecialOfferChanged, "SpecialOfferChanged"},
    {GameEventType::FreeCoinStateChanged, "FreeCoinStateChanged"},
    {GameEventType::FreeGemStateChanged, "FreeGemStateChanged"},
    {GameEventType::AllDailyQuestsChanged, "AllDailyQuestsChanged"},
    {GameEventType::DailyQuestClaimed, "DailyQuestClaimed"},
    {GameEventType::DailyQuestChangeToClaimable, "DailyQuestChangeToClaimable"},
    {GameEventType::MainQuestClaimed, "MainQuestClaimed"},
    {GameEventType::MainQuestChangeToClaimable, "MainQuestChangeToClaimable"},
    {GameEventType::FreeLuckySpinChanged, "FreeLuckySpinChanged"},
    {GameEventType::VipExpired, "VipExpired"},
    {GameEventType::CardInDeckChanged, "CardInDeckChanged"},
    {GameEventType::OnNewTurn, "OnNewTurn"},
    {GameEventType::OnOpenPopup, "OnOpenPopup"},
    {GameEventType::OnClosePopup, "OnClosePopup"},
    {GameEventType::OnExitScene, "OnExitScene"},
    {GameEventType::CoinChanged, "CoinChanged"},
    {GameEventType::GemChanged, "GemChanged"},
    {GameEventType::TopArenaRanking, "TopArenaRanking"},
    {GameEventType::DealDamage, "DealDamage"},
    {GameEventType::UseHealToRecoverHp, "UseHealToRecoverHp"},
    {GameEventType::PlayTurns, "PlayTurns"},
    {GameEventType::UpgradeCardTimes, "UpgradeCardTimes"},
    {GameEventType::CollectCards, "CollectCards"},
    {GameEventType::PlayGames, "PlayGames"},
    {GameEventType::Died, "Died"},
    {GameEventType::BuyDailyCard, "BuyDailyCard"},
    {GameEventType::KillMonster, "KillMonster"},
    {GameEventType::CollectCoinInBattle, "CollectCoinInBattle"},
    {GameEventType::BattleInArena, "BattleInArena"},
    {GameEventType::PlayLuckySpin, "PlayLuckySpin"},
    {GameEventType::UpgradeCard, "UpgradeCard"},
    {GameEventType::Revive, "Revive"},
    {GameEventType::UseHeroSkill, "UseHeroSkill"},
    {GameEventType::ReceiveFreeGem, "ReceiveFreeGem"},
    {GameEventType::ChangeMainQuest, "ChangeMainQuest"},
    {GameEventType::UseGoldenKeyToOpenChest, "UseGoldenKeyToOpenChest"},
    {GameEventType::FuseCard, "FuseCard"},
    {GameEventType::BattleInCampaign, "BattleInCampaign"},
    {GameEventType::PickUpShieldsInBattles, "PickUpShieldsInBattles"},
    {GameEventType::ReceiveFreeCoin, "ReceiveFreeCoin"},
    {GameEventType::CollectCoin, "CollectCoin"},
    {GameEventType::InterstitialLoaded, "InterstitialLoaded"},
    {GameEventType::InterstitialClosed, "InterstitialClosed"},
    {GameEventType::RewardVideoLoaded, "RewardVideoLoaded"},
    {GameEventType::RewardVideoCompleted, "RewardVideoCompleted"},
    {GameEventType::RewardVideoIncompleted, "RewardVideoIncompleted"},
}};

// The group a kind belongs to.
constexpr int GroupOf(GameEventType type) {
    // Integer division drops the last three digits: 20 and 512 give 0, 1025 gives 1 and 5004 gives
    // 5. Values from 2000 to 4999 would give groups 2 to 4, for which the event center's table has
    // no record class.
    return static_cast<std::int32_t>(type) / 1000;
}

// The kind's name; "" for a value that names no kind.
constexpr std::string_view GameEventTypeName(GameEventType type) {
    // The values have gaps, so they cannot serve as an index and the rows are searched in order;
    // 5004, for example, is found in the 50th of 51.
    for (const GameEventTypeInfo& info : kGameEventTypes)
        if (info.type == type) return info.name;
    // Reached from Trigger as well, which asks for the name before it knows whether the kind has a
    // list.
    return "";
}
