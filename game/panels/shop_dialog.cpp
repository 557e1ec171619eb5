/*
 * Fills the shop's two tabs with scrolling lists of rows and keeps those rows up to date. Build
 * makes only the empty lists; Init adds the rows on first need, and both update methods and
 * RevealBuyButton call it first, so they work in whatever order they are reached. ShowDialog then
 * sets each row's state from the player's unlocked levels and puts both lists back at the top. If
 * the panel lacks a page the lists stay null, Init does nothing and the row vectors stay empty.
 */
#include "game/panels/shop_dialog.hpp"

#include <algorithm>
#include <charconv>

#include "economy/config_rows.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/broker.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/scroll_view.hpp"
#include "game/actions/shop_actions.hpp"
#include "game/panels/airline_item.hpp"
#include "game/panels/plane_item.hpp"
#include "game/panels/tab_behaviour.hpp"

namespace game {
namespace {

constexpr float kListMargin = 8;  // between a list's rows and its page's edge

// The number after `prefix` in `name`, or -1.
int NumberAfter(const std::string& name, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start, so this is a plain prefix
    // test.
    if (name.rfind(prefix, 0) != 0) return -1;
    int v = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, ec] = std::from_chars(first, last, v);
    // The digits must run to the end of the name: "shop-buy-3" gives 3, while "shop-buy-3x" and a
    // bare "shop-buy-" give -1. A minus sign is parsed too, so callers check the range themselves.
    return ec == std::errc() && end == last && first != last ? v : -1;
}

engine::ScrollView* AddList(engine::Scene& scene, engine::UIRect& page, const char* name) {
    engine::ScrollView* list = engine::ScrollView::Build(scene, page.gameObject(), name, {0, 0},
                                                         {page.size.x, page.size.y - 2 * kListMargin});
    list->indicator->sprite = scene.engine().resources().LoadSprite("UI/scroll_thumb");
    list->indicator->color = engine::Color::White();
    return list;
}

}  // namespace

std::vector<PanelTab> ShopDialog::Tabs() {
    // The order here must match kMonstersTab and kAirlineTab, which are used as indexes into the
    // pages.
    return {{"0", "Monsters"}, {"1", "Airline"}};
}

void ShopDialog::Build(engine::Scene& scene, Panel& panel) {
    if (panel.emptyState) panel.emptyState->SetActive(false);
    auto* self = panel.gameObject()->AddComponent<ShopDialog>();
    self->panel = &panel;
    self->tab = panel.tab;
    engine::UIRect* monsters = self->tab ? self->tab->Page(kMonstersTab) : nullptr;
    engine::UIRect* airline = self->tab ? self->tab->Page(kAirlineTab) : nullptr;
    if (!monsters || !airline) {
        engine::Log().error("The shop panel has no pages for its monsters and its airline");
        return;
    }
    self->planeList = AddList(scene, *monsters, "PlaneList");
    self->airlineList = AddList(scene, *airline, "AirlineList");
}

int ShopDialog::AirlineRowCount() {
    const GameConfigs* configs = GameConfigs::intance;
    if (!configs) return 0;
    const int colours = static_cast<int>(configs->airlineColors.size());
    const int rows = static_cast<int>(configs->shopAirlineLvConfig.dataArray.size());
    // Level A pays multiplier A - 1; a row past the last multiplier would sell a level that pays
    // nothing more.
    const int levels = static_cast<int>(Const::AIRLINE_INCREASE_PERCENT.size()) - 1;
    // The smallest limit wins. With 10 colours, 12 table rows and 9 multipliers, levels is 8 and 8
    // rows are offered; the last, index 7, sells level 9, which pays multiplier 8, the final
    // entry.
    const int n = std::min({colours, rows, levels});
    if (n < colours)
        engine::Log().warn("The shop offers {} airline upgrades, not {}: the airline table has {} rows", n,
                           colours, rows);
    // An empty multiplier list makes levels -1, which is raised to 0 here.
    return std::max(0, n);
}

void ShopDialog::Init() {
    // The flag is set only once both lists exist, so a call that comes too early does not use up
    // the one chance to make the rows.
    if (isInited || !planeList || !airlineList) return;
    isInited = true;
    engine::Scene& s = *scene();
    const GameConfigs* configs = GameConfigs::intance;
    const int n = configs ? configs->MaxTier() : 0;
    const float width = planeList->size.x - 2 * kListMargin;
    for (int i = 0; i < n; ++i) {
        // Tiers count from 1 while rows count from 0. A tier without monsters still gets its row,
        // with id 0.
        const auto faces = configs->tierToMonsterData.find(i + 1);
        const int id = faces != configs->tierToMonsterData.end() && !faces->second.empty()
                           ? faces->second.front().id
                           : 0;
        PlaneItem* item = PlaneItem::Build(s, planeList->content, width);
        item->shop = this;
        // The first row's centre lies half a row down, which puts its top edge at the content's
        // start. Tier 3 sits two steps of 108 lower, at kHeight / 2 + 216.
        item->transform().localPosition = {0, PlaneItem::kHeight / 2 + disBtwItem * static_cast<float>(i), 0};
        // The last argument is the tier's share of the highest tier: with 8 tiers, tier 2 gets
        // 0.25 and tier 8 gets 1.
        item->Init(id, i + 1, static_cast<float>(i + 1) / static_cast<float>(n));
        planeItems.push_back(item);
    }
    // The steps between centres plus one full row: four rows need 3 * 108 + kHeight. It must
    // follow the row spacing above, or the scroll range would not fit the rows.
    planeList->contentHeight = n > 0 ? disBtwItem * static_cast<float>(n - 1) + PlaneItem::kHeight : 0;
    planeList->SetOffset(0);

    const int m = AirlineRowCount();
    for (int i = 0; i < m; ++i) {
        AirlineItem* item = AirlineItem::Build(s, airlineList->content, width);
        item->shop = this;
        item->transform().localPosition = {0, AirlineItem::kHeight / 2 + disBtwItem * static_cast<float>(i),
                                           0};
        airlineItems.push_back(item);
    }
    airlineList->contentHeight = m > 0 ? disBtwItem * static_cast<float>(m - 1) + AirlineItem::kHeight : 0;
    airlineList->SetOffset(0);
}

void ShopDialog::UpdatePlaneItems() {
    Init();
    const int level = Quorlan::Utils::GetUnlockedPlaneLevel();
    // The first row is always passed true. At unlocked level 5, rows 0 to 3 (tiers 1 to 4) get
    // true and tier 5 gets false.
    for (size_t i = 0; i < planeItems.size(); ++i)
        planeItems[i]->UpdatePlaneItem(i == 0 || static_cast<int>(i) < level - 1);
    engine().broker().Publish(EarningsChangeTrigger(CurrencyController::GetCurCoin()));
    engine::Log().debug(">>>>>>unlock plane level: {}", level);
}

void ShopDialog::UpdateAirlineItems() {
    Init();
    const int level = Quorlan::Utils::GetUnlockedAirlineLevel();
    const auto& table = GameConfigs::intance->shopAirlineLvConfig.dataArray;
    for (size_t i = 0; i < airlineItems.size(); ++i) {
        const int at = static_cast<int>(i);
        // Row i sells level i + 2, so at airline level 3 rows 0 and 1 are owned, and from row 2 on
        // AirlineOnOffer decides between on offer and locked.
        const int type = at < level - 1       ? AirlineItem::kOwned
                         : AirlineOnOffer(at) ? AirlineItem::kOnOffer
                                              : AirlineItem::kLocked;
        airlineItems[i]->UpdateAirlineItem(type, at, table[i]);
    }
}

void ShopDialog::ShowDialog() {
    // The tab is chosen before the rows are refreshed, so the shop opens on the monsters whatever
    // was selected last time.
    if (tab) tab->SelectTab(kMonstersTab);
    UpdatePlaneItems();
    UpdateAirlineItems();
    if (planeList) planeList->SetOffset(0);
    if (airlineList) airlineList->SetOffset(0);
}

bool ShopDialog::IsOpen() const {
    return panel && panel->IsShown();
}

engine::UIButton* ShopDialog::RevealBuyButton(const std::string& name) {
    // A script may name a row before the shop was first shown, so the rows are made here if need
    // be.
    Init();
    auto reveal = [&](auto& items, engine::ScrollView* list, int i) -> engine::UIButton* {
        if (i < 0 || i >= static_cast<int>(items.size())) return nullptr;
        list->Reveal(items[static_cast<size_t>(i)]->gameObject());
        return items[static_cast<size_t>(i)]->buyBtn;
    };
    // Monster buttons are named by tier, from 1, and airline buttons by index, from 0:
    // "shop-buy-3" is row 2, but "airline-buy-3" is row 3. A number past the last row gives
    // nullptr.
    if (const int t = NumberAfter(name, "shop-buy-"); t >= 1) return reveal(planeItems, planeList, t - 1);
    if (const int i = NumberAfter(name, "airline-buy-"); i >= 0) return reveal(airlineItems, airlineList, i);
    return nullptr;
}

}  // namespace game
