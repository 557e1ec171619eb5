/*
 * Adds the game's balances, progress, prices and panel contents to the runner's state dump. The
 * runner calls the two registered callbacks while it builds a dump; they test whether the game is
 * running, then call the helpers above them, which read the live game through static accessors and
 * HomeController::instance and return JSON. After the game has quit those members stay in the dump
 * as null, so a script's path to one still resolves. Usage events take another way, through the
 * journal helper.
 */
#include "app/progress_dump.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "app/dump_journal.hpp"
#include "app/scenario_runner.hpp"
#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/currency_controller.hpp"
#include "economy/economy_services.hpp"
#include "economy/game_configs.hpp"
#include "economy/game_tools.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/ui.hpp"
#include "engine/storage/obscured_store.hpp"
#include "framework/analytics.hpp"
#include "framework/timer_text.hpp"
#include "game/panels/airline_item.hpp"
#include "game/panels/career_dialog.hpp"
#include "game/panels/level_up_bonus.hpp"
#include "game/panels/merge_plane.hpp"
#include "game/panels/panel.hpp"
#include "game/panels/plane_item.hpp"
#include "game/panels/ruby_shop.hpp"
#include "game/panels/shop_dialog.hpp"
#include "game/panels/stats_info.hpp"
#include "game/panels/tab_behaviour.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/progression/pending_level_bonuses.hpp"
#include "game/progression/player_level.hpp"
#include "game/scenes/home_controller.hpp"

namespace app {
namespace {

using Quorlan::Utils;
using json = nlohmann::json;

// Without configs the count is 0, so the tier loops in Progress() and Prices() make no pass and
// add no price entries.
int TierCount() {
    return GameConfigs::intance ? GameConfigs::intance->MaxTier() : 0;
}

// Lists the raw parts of the current coin balance in their stored order, one number each. `coins`
// gives the same balance as text.
json CoinGroups() {
    json groups = json::array();
    for (int32_t g : CurrencyController::GetCurCoin()->values) groups.push_back(g);
    return groups;
}

// Every stored progress value under its key, as the game reads it now.
json Progress() {
    json p = json::object();
    p[Utils::UNLOCKED_PLANE] = Utils::GetUnlockedPlaneLevel();
    p[Utils::PLAYER_LEVEL] = Utils::GetPlayerLevel();
    p[Utils::E_POINT] = Utils::GetXPPoint();
    p[Utils::PASS_LEVEL_POINT] = Utils::GetPassLevelPoint();
    p[Utils::UNLOCKED_AIRLINE] = Utils::GetUnlockedAirlineLevel();
    p[Utils::NUM_OF_PLACES] = Utils::GetNumOfPlaces();
    p[Utils::NUM_OF_SLOT] = Utils::GetNumOfSlot();
    p[Utils::BUYED_PLANE] = Utils::GetBuyedPlane();
    p[Utils::MERGED_PLANE] = Utils::GetMergedPlane();
    p[Utils::RUNNED_PLANE] = Utils::GetRunnedPlane();
    p[Utils::RETURNED_PLANE] = Utils::GetReturnedPlane();
    p[Utils::BOSS_SP_INDEX] = Utils::GetBossSpriteIndex();
    p[Utils::BOSS_HIT_C] = Utils::GetBossHitCount();
    p[Utils::BOSS_HIT_THRES] = Utils::GetBossHitThreshold();
    // Tiers count from 0 here, while Prices() reports the same tier as i + 1: what GetPrice(0)
    // returns is `tier` 1 there. Each tier takes three entries, with keys built from its index.
    for (int i = 0; i < TierCount(); ++i) {
        const BigPartNumber price = Utils::GetPrice(i);
        p[Utils::PriceValueKey(i)] = price.value;
        p[Utils::PriceThousandKey(i)] = price.thousand;
        p[Utils::PriceRubyKey(i)] = Utils::GetPriceRuby(i);
    }
    // The stored text of the last video purchase; null for none.
    const std::string key(GameTools::LAST_ADS_BUYPLANE_TIME);
    // "0" is also the fallback, so a key that was never written and one that holds "0" both come
    // out as null; other text is passed on unchanged.
    const std::string last = EconomyServices::Obscured().GetString(key, "0");
    p[key] = last == "0" ? json(nullptr) : json(last);
    p[game::PendingLevelBonuses::KEY] = game::PendingLevelBonuses::Get();
    return p;
}

// The level as the top bar shows it: the stored values and the drawn width of the bar.
json Level() {
    // The first three values below do not need the home scene. The bar does, so each link on the
    // way to its drawn size is tested and `bar_width` alone turns null when one is missing.
    const game::HomeController* home = game::HomeController::instance;
    const game::PlayerLevel* bar = home ? home->playerLevel : nullptr;
    const bool drawn = bar && bar->levelProgress;
    return {{"level", Utils::GetPlayerLevel()},
            {"xp", Utils::GetXPPoint()},
            {"threshold", Utils::GetPassLevelPoint()},
            {"bar_width", drawn ? json(bar->levelProgress->size.x) : json(nullptr)}};
}

// The bonus the level-bonus panel shows now, or null.
json LevelBonus() {
    const game::HomeController* home = game::HomeController::instance;
    const game::LevelUpBonus* bonus = home ? home->levelUpBonus : nullptr;
    // `home` needs no test of its own: without it `bonus` is null, and the condition stops there
    // before it reads home->levelBonus.
    if (!bonus || !home->levelBonus || !home->levelBonus->IsShown()) return nullptr;
    using B = game::LevelUpBonus;
    // The bonus type decides which rewards are filled in. Coins are the text on the panel, rubies
    // the number the bonus holds; a reward the type does not grant is null, whatever its label or
    // field still says.
    return {{"level", bonus->level},
            {"type", B::TypeName(bonus->bonusType)},
            {"coins", B::GrantsCoins(bonus->bonusType) ? json(bonus->coinTxt->text) : json(nullptr)},
            {"rubies", B::GrantsRubies(bonus->bonusType) ? json(bonus->gemBonus) : json(nullptr)},
            {"slot", B::GrantsSlot(bonus->bonusType)},
            {"place", bonus->hasBonusAirline}};
}

// Tiers go up by one from 1, so the array index is one less than the tier: `prices.4.text` is the
// price text of tier 5.
json Prices() {
    json prices = json::array();
    for (int i = 0; i < TierCount(); ++i) {
        const BigPartNumber price = Utils::GetPrice(i);
        prices.push_back({{"tier", i + 1},
                          {"text", price.ToString()},
                          {"value", price.value},
                          {"thousand", price.thousand},
                          {"ruby", Utils::GetPriceRuby(i)}});
    }
    return prices;
}

// The first-run guide: the hand it shows now and whether it is over for good.
json Guide() {
    // No home scene, no guide manager and no hand on show all give null for `hand`. `done` does
    // not go through the home scene, so it is reported without one too.
    const game::HomeController* home = game::HomeController::instance;
    const std::string hand = home && home->guideManager ? home->guideManager->ShownHand() : "";
    return {{"hand", hand.empty() ? json(nullptr) : json(hand)}, {"done", Utils::IsGuideDone()}};
}

// The monsters the open new-monster panel shows, or null.
json NewMonster() {
    const game::HomeController* home = game::HomeController::instance;
    // The panel knows whether it is shown, its component knows the monsters. A missing panel
    // leaves `dialog` null, so the test below covers both before IsShown() is called.
    const game::Panel* panel = home ? home->mergePlane : nullptr;
    const auto* dialog = panel ? panel->GetComponent<game::MergePlane>() : nullptr;
    if (!dialog || !panel->IsShown()) return nullptr;
    return {{"monster", dialog->mergeMonsterId}, {"from", {dialog->fromMonsterId1, dialog->fromMonsterId2}}};
}

// Gives an empty text when there is no image or it has no sprite, so `picture` and `badge` are
// strings in either case.
std::string SpriteName(const engine::UIImage* image) {
    return image && image->sprite ? image->sprite->name : "";
}

// The career panel's stats page as it reads while the panel is open, or null.
json Stats() {
    const game::HomeController* home = game::HomeController::instance;
    const game::Panel* panel = home ? home->career : nullptr;
    const auto* dialog = panel ? panel->GetComponent<game::CareerDialog>() : nullptr;
    const game::StatsInfo* stats = dialog ? dialog->statsInfo : nullptr;
    if (!stats || !panel->IsShown()) return nullptr;
    // These are the labels' own texts, so a script compares with what the player reads, formatting
    // included. A dialog without a tab control reads as tab 0. The labels are read untested: they
    // must be set wherever statsInfo is.
    return {{"tab", dialog->tab ? dialog->tab->selected : 0},
            {"tier", stats->levelText->text},
            {"picture", SpriteName(stats->unlockedPlane)},
            {"badge", SpriteName(stats->lvBackground)},
            {"level", stats->levelTxt->text},
            {"coins", stats->totalEarningTxt->text},
            {"earning_per_sec", stats->earningPerSecondTxt->text}};
}

// The shop's rows as they were last refreshed, or null before it was first opened.
json Shop() {
    const game::HomeController* home = game::HomeController::instance;
    const auto* shop = home && home->shop ? home->shop->GetComponent<game::ShopDialog>() : nullptr;
    // A closed shop does not give null here, unlike the other panels: its rows stay readable after
    // the first opening, and `open` says whether it is on screen.
    if (!shop || !shop->isInited) return nullptr;
    json monsters = json::array();
    for (const game::PlaneItem* item : shop->planeItems)
        monsters.push_back({{"tier", item->tier},
                            {"case", game::PlaneItem::OfferName(item->offer)},
                            {"price", item->priceText->text},
                            {"enabled", item->buyBtn->interactable}});
    // Airline rows are told apart by `type`, where the monster rows above have `tier`. Both lists
    // keep the order of the shop's own.
    json airline = json::array();
    for (const game::AirlineItem* item : shop->airlineItems)
        airline.push_back({{"type", item->type},
                           {"price", item->priceText->text},
                           {"enabled", item->buyBtn->interactable}});
    return {{"open", shop->IsOpen()},
            {"tab", shop->tab ? shop->tab->selected : 0},
            {"monsters", std::move(monsters)},
            {"airline", std::move(airline)}};
}

// The ruby shop while it is shown, or null: whether its free offer is awake (the watch button) or
// asleep (the countdown, and what it reads).
json RubyShopState() {
    const game::HomeController* home = game::HomeController::instance;
    const game::Panel* panel = home ? home->rubyShop : nullptr;
    const auto* shop = panel ? panel->GetComponent<game::RubyShop>() : nullptr;
    if (!shop || !panel->IsShown()) return nullptr;
    // The active countdown group is what makes the offer count as asleep. Without such a group it
    // is awake, and `countdown` is then null even if a countdown text exists.
    const bool asleep = shop->countdownGroup && shop->countdownGroup->activeSelf();
    return {
        {"offer", asleep ? "asleep" : "awake"},
        {"countdown", asleep && shop->countdown && shop->countdown->text ? json(shop->countdown->text->text)
                                                                         : json(nullptr)}};
}

constexpr std::size_t kAnalyticsKept = 256;

// "analytics": the usage events recorded since the last dump, in order.
json AnalyticsEntry(const Analytics::Logged& e) {
    return {{"name", e.name}, {"parameter", e.parameter}, {"value", e.value}};
}

}  // namespace

// The callbacks capture nothing and work on the runner they are given, so they hold no reference
// that could outlive it. They ignore the last argument, `consume`: they read present state and
// collect nothing that a dump would have to clear.
void AddProgressDumpMembers(ScenarioRunner& runner) {
    runner.AddDumpMember([](ScenarioRunner& r, json& j, bool) {
        // Once the game has quit its stores are closed: nothing to read.
        const bool on = r.running();
        // Both arms of ?: need one type, hence json(...) around plain values; the helpers that
        // return json already go without it.
        j["coins"] = on ? json(CurrencyController::GetCurCoin()->ToString()) : json(nullptr);
        j["coin_groups"] = on ? CoinGroups() : json(nullptr);
        j["rubies"] = on ? json(CurrencyController::GetBalance(CurrencyController::kRuby)) : json(nullptr);
        j["speed"] = on ? json(CurrencyController::GetBalance(CurrencyController::kSpeed)) : json(nullptr);
        j["simple_coins"] =
            on ? json(CurrencyController::GetBalance(CurrencyController::kCoin)) : json(nullptr);
        j["progress"] = on ? Progress() : json(nullptr);
        j["prices"] = on ? Prices() : json(nullptr);
        j["level"] = on ? Level() : json(nullptr);
        j["level_bonus"] = on ? LevelBonus() : json(nullptr);
    });
    runner.AddDumpMember([](ScenarioRunner& r, json& j, bool) {
        const bool on = r.running();
        j["guide"] = on ? Guide() : json(nullptr);
        j["new_monster"] = on ? NewMonster() : json(nullptr);
        j["stats"] = on ? Stats() : json(nullptr);
        j["shop"] = on ? Shop() : json(nullptr);
        j["ruby_shop"] = on ? RubyShopState() : json(nullptr);
    });
    // An event leaves no present state to read later, so this member is given the hook that
    // reports events and the function that formats one.
    AddJournalMember(runner, "analytics", Analytics::onLogged, kAnalyticsKept, AnalyticsEntry);
}

}  // namespace app
