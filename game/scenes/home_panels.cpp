/*
 * Keeps the home scene's panels as rows of data and turns each row into a live panel.
 * BuildHomePanels walks the table: it builds a panel from the row's plan, stores it in the
 * controller through a member pointer, runs the row's fill function if there is one, and ties the
 * panel's exit to a controller method.
 */
#include "game/scenes/home_panels.hpp"

#include "engine/runtime/handle.hpp"
#include "game/panels/career_dialog.hpp"
#include "game/panels/exchange_speed_dialog.hpp"
#include "game/panels/merge_plane.hpp"
#include "game/panels/shop_dialog.hpp"
#include "game/panels/speed_x2_dialog.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {

// The table is a function-local static, so it is built on the first call, the Tabs() results
// included, and later calls share it. Rows that leave out the last entry have a null `fill`.
const std::vector<HomePanel>& HomePanels() {
    using H = HomeController;
    constexpr PanelExit kClose = PanelExit::Close, kClaim = PanelExit::Claim;
    static const std::vector<HomePanel> kPanels = {
        {{"shop", "Shop", true, {920, 640}, kClose, "", "", ShopDialog::Tabs()},
         &H::shop,
         &H::CloseShop,
         &ShopDialog::Build},
        {{"career", "Career", true, {720, 470}, kClose, "", "", CareerDialog::Tabs()},
         &H::career,
         &H::CloseDialog,
         &CareerDialog::Build},
        {{"exchange", "Speed exchange", true, {720, 470}, kClose, "", ""},
         &H::exchangeDialog,
         &H::CloseDialog,
         &ExchangeSpeedDialog::Build},
        {{"speed", "x2 Speed", true, {720, 470}, kClose, "", ""},
         &H::speedX2Dialog,
         &H::CloseDialog,
         &SpeedX2Dialog::Build},
        {{"new-monster", "A new monster!", true, {640, 460}, kClose, "", ""},
         &H::mergePlane,
         &H::CloseMergePlane,
         &MergePlane::Build},
        {{"level-bonus", "Level up!", true, {600, 440}, kClaim, "Icons/star", "You reached a new level!"},
         &H::levelBonus,
         &H::CloseBonus},
        {{"offline",
          "While you were away",
          false,
          {540, 440},
          kClaim,
          "Icons/coin",
          "Your monsters kept flying\nwhile you were away."},
         &H::offEarning,
         &H::CloseOffEarning},
        {{"ruby-shop",
          "Ruby shop",
          false,
          {540, 480},
          kClose,
          "Icons/ruby",
          "Free rubies for watching a video."},
         &H::rubyShop,
         &H::CloseRubyShop},
    };
    return kPanels;
}

void BuildHomePanels(engine::Scene& scene, HomeController* home) {
    for (const HomePanel& entry : HomePanels()) {
        auto* panel = Panel::Build(scene, entry.plan)->GetComponent<Panel>();
        // Stored before the fill runs, so code reached from the fill already finds this panel on
        // the controller.
        home->*entry.field = panel;
        if (entry.fill) entry.fill(scene, *panel);
        // The weak handle turns a late exit into a no-op once the controller is gone.
        panel->onExit = [self = engine::WeakOf(home), exit = entry.exit] {
            if (HomeController* h = self.get()) (h->*exit)();
        };
    }
}

}  // namespace game
