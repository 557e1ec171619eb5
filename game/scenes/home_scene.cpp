#include "game/scenes/home_scene.hpp"

#include <functional>
#include <string>
#include <utility>

#include "economy/coin_balance_manager.hpp"
#include "economy/currency_ballance.hpp"
#include "economy/currency_controller.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/music.hpp"
#include "framework/sound.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_manager.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/progression/player_level.hpp"
#include "game/scenes/game_master.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/home_layout.hpp"
#include "game/scenes/home_templates.hpp"

namespace game {
namespace {

constexpr int kLabelCanvasOrder = 1;   // the tier numbers, over the world, under the bars
constexpr int kPanelCanvasOrder = 50;  // the panels, over the screen's bars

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
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Connect(home, std::move(onClick));
}

// A panel over a dimmed screen; the dimming takes the taps meant for what lies beneath. Its
// contents come with its feature; for now a title and its close (or claim) button.
engine::GameObject* AddPanel(engine::Scene& s, engine::GameObject* canvas, const std::string& name,
                             const std::string& title, const std::string& buttonName,
                             const std::string& buttonLabel, std::function<void()> onClick) {
    engine::GameObject* o = s.CreateObject(kPanelPrefix + name, canvas);
    o->transform.localPosition = {640, 360, 0};
    auto* dim = o->AddComponent<engine::UIImage>();
    dim->size = {1280, 720};
    dim->color = {0, 0, 0, 0.55f};
    dim->raycastTarget = true;
    engine::GameObject* box = s.CreateObject("Box", o);
    auto* frame = box->AddComponent<engine::UIImage>();
    frame->size = {640, 420};
    frame->color = engine::Color::Rgba8(58, 52, 110);
    frame->cornerRadius = 28;
    AddText(s, box, "Title", title, {0, -150}, 36, true);
    engine::UIButton* b = AddButton(s, box, kButtonPrefix + buttonName, "UI/button", {0, 140}, {200, 70});
    AddText(s, b->gameObject(), "Label", buttonLabel, {0, -3}, 28, true);
    b->onClick.Connect(b, std::move(onClick));
    o->SetActive(false);
    return o;
}

void BuildPanels(engine::Scene& s, HomeController* home) {
    engine::GameObject* canvas = MakeCanvas(s, "Panels", kPanelCanvasOrder);
    auto panel = [&](const char* name, const char* title, const char* button, std::function<void()> action) {
        const bool claim = std::string(button) == "claim";
        return AddPanel(s, canvas, name, title, std::string(name) + "-" + button, claim ? "Claim" : "Close",
                        std::move(action));
    };
    home->shop = panel("shop", "Shop", "close", [home] { home->CloseShop(); });
    home->career = panel("career", "Career", "close", [home] { home->CloseDialog(); });
    home->exchangeDialog = panel("exchange", "Speed exchange", "close", [home] { home->CloseDialog(); });
    home->speedX2Dialog = panel("speed", "x2 Speed", "close", [home] { home->CloseDialog(); });
    home->mergePlane = panel("new-monster", "A new monster!", "close", [home] { home->CloseMergePlane(); });
    home->levelBonus = panel("level-bonus", "Level up!", "claim", [home] { home->CloseBonus(); });
    home->offEarning = panel("offline", "While you were away", "claim", [home] { home->CloseOffEarning(); });
    home->rubyShop = panel("ruby-shop", "Ruby shop", "close", [home] { home->CloseRubyShop(); });
}

void HookButtons(const HomeButtons& b, HomeController* home) {
    Handle(b.buy, home, [home] { home->OnBuyClick(); });
    Handle(b.shop, home, [home] { home->ShowShopDialog(); });
    Handle(b.career, home, [home] { home->ShowCareerDialog(); });
    Handle(b.speed, home, [home] { home->ShowSpeedX2Dialog(); });
    Handle(b.exchange, home, [home] { home->ShowExchangeDialog(); });
    Handle(b.rubyShop, home, [home] { home->ShowRubyShop(); });
    Handle(b.settings, home, [] {
        Sound::PlayButtonSound();
        if (DialogController::instance)
            DialogController::instance->ShowDialog(static_cast<int>(DialogType::Settings));
    });
}

// The balances in the top bar follow the coin announcements and the ruby balance.
void HookBalances(const HomeLayout& l) {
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

    engine::GameObject* labels = MakeCanvas(s, "BoardLabels", kLabelCanvasOrder);
    home->parkingManager = layout.board->AddComponent<ParkingManager>();
    home->parkingManager->placePrefab = HomeTemplates::Place(layout.placeTemplate, labels);

    home->slotManager = layout.slotManager->AddComponent<RunSlotManager>();
    // Until the battle slots manage themselves, the two markers of a new player.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* slot = s.Instantiate(layout.slotTemplate, layout.slotManager);
        slot->transform.localPosition = {0, (i - 0.5f) * 0.2f, 0};
    }
    home->deleteBin = layout.deleteBin;
    home->playerLevel = s.CreateObject("PlayerLevel")->AddComponent<PlayerLevel>();
    home->guideManager = s.CreateObject("GuideManager")->AddComponent<GuideManager>();

    HookButtons(layout.buttons, home);
    HookBalances(layout);
    BuildPanels(s, home);
}

}  // namespace game
