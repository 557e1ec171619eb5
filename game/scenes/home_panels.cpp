/*
 * One static table describes the home screen's dialogs, and both the bottom bar and the dialogs
 * themselves are made from it. BuildBottomBar in the layout takes each row's button and plan name,
 * while BuildHomePanels turns the same rows into panels and hands them to the HomeController. The
 * plan name ties the two sides together: it names the bar button, is the key FindHomePanel
 * searches by, and is what a panel passes to ExitPanel when it is left.
 */
#include "game/scenes/home_panels.hpp"

#include "economy/utils.hpp"
#include "engine/runtime/handle.hpp"
#include "game/board/parking_manager.hpp"
#include "game/panels/career_dialog.hpp"
#include "game/panels/exchange_speed_dialog.hpp"
#include "game/panels/level_up_bonus.hpp"
#include "game/panels/merge_plane.hpp"
#include "game/panels/offline_earning.hpp"
#include "game/panels/ruby_shop.hpp"
#include "game/panels/shop_dialog.hpp"
#include "game/panels/speed_x2_dialog.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {
namespace {

// A dialog that reads what it shows each time it opens.
template <class Dialog>
void ReadsAnew(Panel& panel) {
    // A panel that carries no such component is left as it is. Each instantiation is a plain
    // function, so a row can hold its address in `ready`.
    if (auto* dialog = panel.GetComponent<Dialog>()) dialog->ShowDialog();
}

}  // namespace

const std::vector<HomePanel>& HomePanels() {
    constexpr PanelExit kClose = PanelExit::Close, kClaim = PanelExit::Claim;
    // Built on the first call and never changed after, so pointers to rows stay good for the rest
    // of the run. Row order does not set the bar's order, which BuildBottomBar sorts by x: career
    // at 144 comes before shop at 897, though shop is listed first. A row without `button`, such
    // as "level-bonus", gets no place in the bar.
    static const std::vector<HomePanel> kPanels = {
        {.plan = {"shop", "Shop", true, {920, 640}, kClose, "", "", ShopDialog::Tabs()},
         .button = WideBarButton("UI/button_pink", "Icons/shop", "Shop", {897, 668}, {170, 72}),
         // The guide sells the first monsters from the buy button alone.
         .opening = {.advert = true,
                     .allowed = &Quorlan::Utils::IsGuideDone,
                     .ready = &ReadsAnew<ShopDialog>},
         .fill = &ShopDialog::Build,
         // What was bought in the shop arrives in boxes, opened once the shop is left.
         .afterExit = [](HomeController& home) { home.parkingManager->OpenGiftBoxes(); }},
        {.plan = {"career", "Career", true, {720, 470}, kClose, "", "", CareerDialog::Tabs()},
         .button = RoundBarButton("Icons/career", "Career", 144),
         .opening = {.click = true, .advert = true, .ready = &ReadsAnew<CareerDialog>},
         .fill = &CareerDialog::Build},
        {.plan = {"exchange", "Speed exchange", true, {720, 470}, kClose, "", ""},
         .button = RoundBarButton("Icons/airline", "Exchange", 234),
         .opening = {.click = true, .advert = true, .ready = &ReadsAnew<ExchangeSpeedDialog>},
         .fill = &ExchangeSpeedDialog::Build,
         .contentButtons = {ExchangeSpeedDialog::kExchangeButtonName}},
        {.plan = {"speed", "x2 Speed", true, {720, 470}, kClose, "", ""},
         .button = WideBarButton("UI/button_blue", "Icons/speed", "x2", {419, 668}, {118, 72}),
         .opening = {.click = true, .advert = true, .ready = &ReadsAnew<SpeedX2Dialog>},
         .fill = &SpeedX2Dialog::Build,
         .contentButtons = {SpeedX2Dialog::kBuyButtonName, SpeedX2Dialog::kWatchButtonName}},
        {.plan = {"new-monster", "A new monster!", true, {640, 460}, kClose, "", ""},
         .fill = &MergePlane::Build},
        {.plan =
             {"level-bonus", "Level up!", true, {600, 440}, kClaim, "Icons/star", "You reached a new level!"},
         .fill = [](engine::Scene& s, Panel& p) { LevelUpBonus::Build(s, p); }},
        {.plan = {"offline",
                  "While you were away",
                  false,
                  {540, 440},
                  kClaim,
                  "Icons/coin",
                  "Your monsters kept flying\nwhile you were away."},
         .fill = [](engine::Scene& s, Panel& p) { OfflineEarning::Build(s, p); },
         .contentButtons = {OfflineEarning::kTripleButtonName, OfflineEarning::kDoubleButtonName}},
        {.plan = {"ruby-shop",
                  "Ruby shop",
                  false,
                  {540, 480},
                  kClose,
                  "Icons/ruby",
                  "Free rubies for watching a video."},
         .button = RoundBarButton("Icons/ruby", "Rubies", 324),
         .opening = {.click = true, .advert = true},
         .fill = [](engine::Scene& s, Panel& p) { RubyShop::Build(s, p); },
         .contentButtons = {RubyShop::kWatchButtonName}},
    };
    return kPanels;
}

// Matches the whole name, case included. The bar's "buy" and "settings" have no row here, so they
// give null, as does an unknown name.
const HomePanel* FindHomePanel(std::string_view name) {
    for (const HomePanel& row : HomePanels())
        if (row.plan.name == name) return &row;
    return nullptr;
}

// `home` must not be null here, since it is used directly at the end; only the exit handlers allow
// for its being gone later.
void BuildHomePanels(engine::Scene& scene, HomeController* home) {
    std::vector<HomeController::PanelEntry> built;
    for (const HomePanel& row : HomePanels()) {
        auto* panel = Panel::Build(scene, row.plan)->GetComponent<Panel>();
        // The handler holds the controller weakly and its own copy of the name, so leaving a panel
        // after the controller is gone does nothing.
        panel->onExit = [self = engine::WeakOf(home), name = row.plan.name] {
            if (HomeController* h = self.get()) h->ExitPanel(name);
        };
        // After the exit: what fills a panel may take its exit over (a bonus is left by claiming it).
        if (row.fill) row.fill(scene, *panel);
        // The entry points at the static row itself, not at a copy.
        built.push_back({&row, panel});
    }
    home->AdoptPanels(std::move(built));
}

}  // namespace game
