/*
 * Assembles the home scene in one pass: the layout is built first, and later steps attach game
 * components to the objects and widgets it returned. HomeController is the hub, receiving
 * templates, board, battle slots, level bar and guide as plain fields, while button handlers call
 * back into it. The label canvas must exist before the place template that captures it, and the
 * battle slots before the speed button that reports to them. The panels come last, when the
 * controller has its fields filled.
 */
#include "game/scenes/home_scene.hpp"

#include <functional>
#include <string>
#include <utility>

#include "economy/coin_balance_manager.hpp"
#include "economy/currency_ballance.hpp"
#include "economy/currency_controller.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/music.hpp"
#include "framework/sound.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_manager.hpp"
#include "game/panels/speed_button.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/progression/player_level.hpp"
#include "game/scenes/draw_order.hpp"
#include "game/scenes/game_master.hpp"
#include "game/scenes/home_battle.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_layout.hpp"
#include "game/scenes/home_panels.hpp"
#include "game/scenes/home_templates.hpp"

namespace game {
namespace {

// The run-long master object.
engine::Template MasterTemplate() {
    return [](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("GameMaster", parent);
        o->AddComponent<GameMaster>();
        return o;
    };
}

engine::GameObject* MakeCanvas(engine::Scene& s, const std::string& name, int order) {
    engine::GameObject* o = s.CreateObject(name);
    o->AddComponent<engine::Canvas>()->sortingOrder = order;
    return o;
}

// The button now does what the home controller says instead of its placeholder.
void Handle(engine::UIButton* button, HomeController* home, std::function<void()> onClick) {
    // A layout may lack a button; its handler is then dropped without complaint.
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Connect(home, std::move(onClick));
}

void HookButtons(const HomeButtons& b, HomeController* home) {
    Handle(b.buy, home, [home] { home->OnBuyClick(); });
    // The key of each entry is the panel's name, so a button for "shop" calls OpenPanel with
    // "shop". The name is captured by value because the handler runs long after this loop has
    // ended.
    for (const auto& entry : b.panels)
        Handle(entry.second, home, [home, name = entry.first] { home->OpenPanel(name); });
    // Settings is a dialog, not a home panel, so it bypasses OpenPanel and has to play its own
    // click. With no dialog controller the click still sounds and nothing opens.
    Handle(b.settings, home, [] {
        Sound::PlayButtonSound();
        if (DialogController::instance)
            DialogController::instance->ShowDialog(static_cast<int>(DialogType::Settings));
    });
}

// The balances in the top bar follow the coin announcements and the ruby balance.
void HookBalances(const HomeLayout& l) {
    // The balance component sits on the label's own object, and the icon is looked up among the
    // label's siblings, so the coin label needs a parent.
    if (l.coinText) {
        auto* coins = l.coinText->gameObject()->AddComponent<CoinBalanceManager>();
        coins->earningsText = l.coinText;
        coins->coinIcon = l.coinText->gameObject()->parent()->FindChild("CoinsIcon");
    }
    if (l.rubyText)
        l.rubyText->gameObject()->AddComponent<CurrencyBallance>()->currencyIndex = CurrencyController::kRuby;
}

}  // namespace

void BuildHomeScene(engine::Scene& s) {
    HomeLayout layout = BuildHomeLayout(s);

    engine::GameObject* controller = s.CreateObject("HomeController");
    auto* home = controller->AddComponent<HomeController>();
    home->gameMaster = MasterTemplate();
    home->sceneName = "Home";
    // The home scene leaves the track to its controller and the battle: main music, or the boost's.
    home->music = Music::Type::None;
    home->planePrefab = HomeTemplates::Monster();
    home->boxPrefab = HomeTemplates::Box();
    home->coinEffectPrefab = HomeTemplates::CoinBurst();
    home->buyPrice = layout.buyPrice;

    // The tier numbers get a canvas of their own with its own sorting order. The place template
    // keeps a raw pointer to it, so the canvas must live as long as places are made.
    engine::GameObject* labels = MakeCanvas(s, "BoardLabels", draw::kBoardLabels);
    home->parkingManager = layout.board->AddComponent<ParkingManager>();
    home->parkingManager->placePrefab = HomeTemplates::Place(layout.placeTemplate, labels);

    home->slotManager = BuildHomeBattle(s, layout);
    // The speed button needs both its place on the bar and the slot manager; if either is missing,
    // speedBtn stays as it was.
    if (engine::UIButton* button = layout.buttons.Of("speed"); button && home->slotManager) {
        SpeedButton* speed = SpeedButton::Attach(s, *button);
        // The slot manager may outlive the button, so the callback holds a weak handle and does
        // nothing once the button is gone.
        home->slotManager->speedBtn = [speed = engine::WeakOf(speed)](bool showTime) {
            if (SpeedButton* b = speed.get()) b->UpdateButtonState(showTime);
        };
    }
    home->deleteBin = layout.deleteBin;
    home->playerLevel = layout.levelBadge->gameObject()->AddComponent<PlayerLevel>();
    home->playerLevel->levelTxt = layout.levelText;
    home->playerLevel->levelProgress = layout.levelBarFill;
    home->guideManager = GuideManager::Build(s);
    home->guideManager->buyButton = layout.buttons.buy;
    // A monster let go there goes to battle: beside the battle slots, towards the road.
    home->guideManager->battlePoint = home::kSlotManagerPosition + engine::Vec3(-0.9f, 0, 0);

    HookButtons(layout.buttons, home);
    HookBalances(layout);
    BuildHomePanels(s, home);
}

}  // namespace game
