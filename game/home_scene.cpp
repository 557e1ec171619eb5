/*
 * Assembles the home scene in code: the road path, the board, the battle slots, the bin, the top
 * and bottom bars and the panels. HomeController is created first because everything after it is
 * tied to it: managers, panels and the price label are stored in its fields, and the button
 * actions capture its pointer. Those captures are raw pointers, so the controller must live as
 * long as the buttons do. The game's services are not created here but handed over as a template.
 */
#include "game/home_scene.hpp"

#include <functional>
#include <string>

#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "game/game_master.hpp"
#include "game/guide_manager.hpp"
#include "game/home_controller.hpp"
#include "game/home_templates.hpp"
#include "game/parking_manager.hpp"
#include "game/player_level.hpp"
#include "game/run_slot_manager.hpp"

namespace game {
namespace {

// Higher orders are drawn over lower ones, so an open panel and its dimming cover both the bars
// and the board's labels. The ComingSoon note, at 900, still shows above a panel.
constexpr int kLabelCanvasOrder = 0;
constexpr int kHudCanvasOrder = 10;
constexpr int kPanelCanvasOrder = 50;

// Where things stand, in world units (16 x 9, origin at the centre): the road and the battle
// slots on the left, the board on the right, the bin at the board's bottom right.
constexpr engine::Vec3 kBoardAt{3.2f, 0.3f, 0};
// This also sets the line between board and battle. Plane compares a release with this x plus 1,
// so at -1.2 or further right a monster dropped away from other places stays on the board's side,
// and left of that it is sent to battle if a slot is free.
constexpr engine::Vec3 kSlotsAt{-2.2f, 0, 0};
// Plane sells a monster let go less than 0.5 from this point, so (6.3, -3.0) counts and (6.0,
// -3.0) does not. It looks for a parking place first, so a bin moved within reach of another place
// would lose the drop to it.
constexpr engine::Vec3 kBinAt{6.6f, -3.0f, 0};

// The run-long objects: the master itself and the services every scene shares.
engine::Template MasterTemplate() {
    // Nothing is created until the template is run. The lambda captures nothing and works on the
    // scene it is given, so it can outlive this function.
    return [](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("GameMaster", parent);
        o->AddComponent<GameMaster>();
        o->AddComponent<GameConfigs>();
        o->AddComponent<Toast>();
        engine::GameObject* sound = s.CreateObject("Sound", o);
        sound->AddComponent<engine::AudioSource>();
        sound->AddComponent<Sound>();
        engine::GameObject* music = s.CreateObject("Music", o);
        music->AddComponent<engine::AudioSource>();
        // The audio source has to be added before this line, since GetComponent looks it up on the
        // same object.
        music->AddComponent<Music>()->audioSource = music->GetComponent<engine::AudioSource>();
        GameConfigs* configs = o->GetComponent<GameConfigs>();
        configs->blueLvBg = s.engine().resources().LoadSprite("Badges/blue");
        configs->yellowLvBg = s.engine().resources().LoadSprite("Badges/yellow");
        return o;
    };
}

engine::GameObject* MakeCanvas(engine::Scene& s, const std::string& name, int order) {
    engine::GameObject* o = s.CreateObject(name);
    o->AddComponent<engine::Canvas>()->sortingOrder = order;
    return o;
}

engine::UIText* AddText(engine::Scene& s, engine::GameObject* parent, const std::string& text, float fontSize,
                        engine::Vec3 at = {}) {
    engine::GameObject* o = s.CreateObject("Text", parent);
    o->transform.localPosition = at;
    auto* t = o->AddComponent<engine::UIText>();
    t->text = text;
    t->fontSize = fontSize;
    // The height follows the font, with room for one line: size 30 gives 42. The width is fixed at
    // 260 whatever the text, so a longer label needs its size set by the caller.
    t->size = {260, fontSize * 1.4f};
    return t;
}

// The label is a child at the button's centre and moves with it. `at` is relative to `parent`:
// canvas coordinates in the bars, an offset from the centre in a panel.
engine::UIButton* AddButton(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                            const std::string& label, engine::Vec3 at, engine::Vec2 size,
                            std::function<void()> onClick) {
    engine::GameObject* o = s.CreateObject(kButtonPrefix + name, parent);
    o->transform.localPosition = at;
    auto* b = o->AddComponent<engine::UIButton>();
    b->size = size;
    b->color = engine::Color::Rgba8(70, 120, 200);
    b->AddListener(std::move(onClick));
    AddText(s, o, label, 24);
    return b;
}

// A panel over a dimmed screen; the dimming takes the taps meant for what lies beneath.
engine::GameObject* AddPanel(engine::Scene& s, engine::GameObject* canvas, const std::string& name,
                             const std::string& title) {
    engine::GameObject* o = s.CreateObject(kPanelPrefix + name, canvas);
    // The centre of the 1280 x 720 canvas. Children are placed from here with y growing downwards,
    // so the title at -160 sits near the top of the 420-high box and the button at 150 near its
    // bottom.
    o->transform.localPosition = {640, 360, 0};
    auto* dim = o->AddComponent<engine::UIImage>();
    dim->size = {1280, 720};
    dim->color = {0, 0, 0, 0.55f};
    dim->raycastTarget = true;
    engine::GameObject* box = s.CreateObject("Box", o);
    auto* frame = box->AddComponent<engine::UIImage>();
    frame->size = {640, 420};
    frame->color = engine::Color::Rgba8(40, 44, 70);
    AddText(s, box, title, 34, {0, -160, 0});
    return o;
}

// Until the balances have their own labels, the top bar reads them every frame.
struct BalanceLabel : engine::Component {
    engine::UIText* coins = nullptr;
    engine::UIText* rubies = nullptr;
    // The labels are created empty and get their first text here. Either pointer may stay null,
    // and that balance is then skipped.
    void Update() override {
        if (coins) coins->text = CurrencyController::GetCurCoin()->ToString();
        if (rubies) rubies->text = std::to_string(static_cast<int>(CurrencyController::GetBalance(2)));
    }
};

void BuildHud(engine::Scene& s, HomeController* home) {
    engine::GameObject* hud = MakeCanvas(s, "HUD", kHudCanvasOrder);
    auto* balances = hud->AddComponent<BalanceLabel>();
    balances->coins = AddText(s, hud, "", 30, {640, 40, 0});
    balances->rubies = AddText(s, hud, "", 30, {900, 40, 0});
    AddButton(s, hud, "exchange", "Exchange", {1120, 40, 0}, {160, 56},
              [home] { home->ShowExchangeDialog(); });

    const engine::Vec2 small{150, 70};
    AddButton(s, hud, "settings", "Settings", {90, 672, 0}, small, [] { PlayButtonSound(); });
    AddButton(s, hud, "ruby-shop", "Rubies", {250, 672, 0}, small, [home] { home->ShowRubyShop(); });
    AddButton(s, hud, "speed", "x2 Speed", {410, 672, 0}, small, [home] { home->ShowSpeedX2Dialog(); });
    engine::UIButton* buy =
        AddButton(s, hud, "buy", "Buy", {640, 662, 0}, {240, 96}, [home] { home->OnBuyClick(); });
    // Hung on the button itself, 28 below its centre and so within its half height of 48. It
    // starts empty; the controller keeps the pointer to fill in the price.
    home->buyPrice = AddText(s, buy->gameObject(), "", 22, {0, 28, 0});
    AddButton(s, hud, "shop", "Shop", {870, 672, 0}, small, [home] { home->ShowShopDialog(); });
    AddButton(s, hud, "career", "Career", {1030, 672, 0}, small, [home] { home->ShowCareerDialog(); });
}

void BuildPanels(engine::Scene& s, HomeController* home) {
    engine::GameObject* canvas = MakeCanvas(s, "Panels", kPanelCanvasOrder);
    struct Entry {
        const char* name;
        const char* title;
        // The address of the controller's own pointer, through which the loop below stores the
        // finished panel. A new panel needs only a field there and a row in the table.
        engine::GameObject** field;
        const char* button;  // "close" or "claim"
        std::function<void()> action;
    };
    // The career, exchange and speed panels share CloseDialog; the other five each have a closing
    // method of their own, so an action cannot be swapped between rows freely.
    const Entry entries[] = {
        {"shop", "Shop", &home->shop, "close", [home] { home->CloseShop(); }},
        {"career", "Career", &home->career, "close", [home] { home->CloseDialog(); }},
        {"exchange", "Speed exchange", &home->exchangeDialog, "close", [home] { home->CloseDialog(); }},
        {"speed", "x2 Speed", &home->speedX2Dialog, "close", [home] { home->CloseDialog(); }},
        {"new-monster", "A new monster!", &home->mergePlane, "close", [home] { home->CloseMergePlane(); }},
        {"level-bonus", "Level up!", &home->levelBonus, "claim", [home] { home->CloseBonus(); }},
        {"offline", "While you were away", &home->offEarning, "claim", [home] { home->CloseOffEarning(); }},
        {"ruby-shop", "Ruby shop", &home->rubyShop, "close", [home] { home->CloseRubyShop(); }},
    };
    for (const Entry& e : entries) {
        engine::GameObject* panel = AddPanel(s, canvas, e.name, e.title);
        // Compared as a std::string because == on two char pointers would compare addresses. Any
        // word other than "close" gets the label "Claim".
        const std::string label = std::string(e.button) == "close" ? "Close" : "Claim";
        // The name is built from the row, such as shop-close or offline-claim, with the button
        // prefix put in front by AddButton. Changing a row's name therefore renames both the panel
        // and its button.
        AddButton(s, panel, std::string(e.name) + "-" + e.button, label, {0, 150, 0}, {180, 64}, e.action);
        // Panels are built once and start hidden, so opening one is a matter of activating the
        // object stored in the controller's field.
        panel->SetActive(false);
        *e.field = panel;
    }
}

}  // namespace

// Seed is static, so this can be called before any GameConfigs object exists.
void PrepareBoardRun(std::uint32_t seed) {
    GameConfigs::Seed(seed);
}

void BuildHomeScene(engine::Scene& s) {
    s.RegisterPath(
        "Road",
        engine::ScenePath{{{-7.0f, -2.6f, 0}, {-3.2f, -2.6f, 0}, {-3.2f, 2.6f, 0}, {-7.0f, 2.6f, 0}}, true});

    engine::GameObject* controller = s.CreateObject("HomeController");
    auto* home = controller->AddComponent<HomeController>();
    home->gameMaster = MasterTemplate();
    home->sceneName = "Home";
    // The home scene leaves the track to its controller and the battle: main music, or the boost's.
    home->music = Music::Type::None;
    home->planePrefab = HomeTemplates::Monster();
    home->boxPrefab = HomeTemplates::Box();
    home->coinEffectPrefab = HomeTemplates::CoinBurst();

    // Made before the board because the place template below takes this canvas as its argument.
    engine::GameObject* labels = MakeCanvas(s, "BoardLabels", kLabelCanvasOrder);
    engine::GameObject* board = s.CreateObject("Parking");
    board->transform.localPosition = kBoardAt;
    // Plane uses parkingManager and slotManager without a null test, so both must be set. It does
    // test deleteBin, playerLevel and guideManager.
    home->parkingManager = board->AddComponent<ParkingManager>();
    home->parkingManager->placePrefab = HomeTemplates::Place(labels);

    engine::GameObject* slots = s.CreateObject("RunSlotManager");
    slots->transform.localPosition = kSlotsAt;
    home->slotManager = slots->AddComponent<RunSlotManager>();

    home->deleteBin = s.CreateObject("DeleteBin");
    home->deleteBin->transform.localPosition = kBinAt;
    auto* bin = home->deleteBin->AddComponent<engine::SpriteRenderer>();
    bin->sprite = HomeTemplates::BinPicture();

    home->playerLevel = s.CreateObject("PlayerLevel")->AddComponent<PlayerLevel>();
    home->guideManager = s.CreateObject("GuideManager")->AddComponent<GuideManager>();

    // These come last as they write into the controller: the price label first, then the eight
    // panel fields.
    BuildHud(s, home);
    BuildPanels(s, home);
}

}  // namespace game
