#include "app/window_tour.hpp"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/render.hpp"
#include "framework/toast.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/panel.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/scenes/home_controller.hpp"

namespace app {
namespace {

constexpr int kHomeSettleFrames = 60;  // a second of the home screen drawn
constexpr int kOpenFrames = 30;        // an opening panel or dialog has popped in by then
constexpr int kCloseFrames = 20;
constexpr int kSwitchFrames = 8;
constexpr int kTabFrames = 10;
constexpr int kDragFrames = 8;         // a finger drawn from one point to another
constexpr int kGuideFrames = 75;       // a guide routine's wait of a second, and a little more
constexpr int kNewMonsterFrames = 90;  // the new monster has popped in and breathes
constexpr auto kTimeLimit = std::chrono::seconds(120);  // a busy machine, a sanitizer build

std::optional<engine::Rect> RectOf(engine::Engine& e, const std::string& object) {
    engine::GameObject* o = e.scene() ? e.scene()->Find(object) : nullptr;
    auto* rect = o ? o->GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->CanvasRect();
}

// The card of the framework dialog on top.
std::optional<engine::Rect> CurrentDialogCard(engine::Engine&) {
    Dialog* d = DialogController::instance ? DialogController::instance->current.get() : nullptr;
    engine::GameObject* card = d ? d->gameObject()->FindChild("Panel") : nullptr;
    auto* rect = card ? card->GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->CanvasRect();
}

bool NoDialogShowing(engine::Engine&) {
    return !DialogController::instance || !DialogController::instance->IsDialogShowing();
}

game::Panel* PanelNamed(engine::Engine& e, const std::string& name) {
    return e.scene() ? game::Panel::Find(*e.scene(), name) : nullptr;
}

// Opens a panel as the game does, so that it shows what a player would see: the career with its
// stats read, the new monster with a merge's three monsters.
bool OpenAsTheGameDoes(engine::Engine& e, const std::string& name) {
    game::HomeController* home = game::HomeController::instance;
    game::Panel* panel = PanelNamed(e, name);
    if (!home || !panel) return false;
    using H = game::HomeController;
    const std::pair<game::Panel* H::*, void (H::*)()> opens[] = {
        {&H::shop, &H::ShowShopDialog},         {&H::career, &H::ShowCareerDialog},
        {&H::exchangeDialog, &H::ShowExchangeDialog}, {&H::speedX2Dialog, &H::ShowSpeedX2Dialog},
        {&H::rubyShop, &H::ShowRubyShop}};
    bool shown = false;
    for (const auto& [field, open] : opens)
        if (home->*field == panel) {
            (home->*open)();
            shown = true;
        }
    const GameConfigs* configs = GameConfigs::intance;
    if (panel == home->mergePlane && configs && configs->MaxTier() >= 2) {
        const auto& ones = configs->tierToMonsterData.at(1);
        home->ShowMergeNewPlane(configs->tierToMonsterData.at(2).front().id, ones.front().id, ones.back().id);
        shown = true;
    }
    if (!shown) panel->Show();
    return panel->IsShown();
}

// The guide's hand on screen: its glove.
std::optional<engine::Rect> GloveOf(engine::Engine& e, const std::string& hand) {
    engine::GameObject* o = e.scene() ? e.scene()->Find("Guide." + hand) : nullptr;
    auto* glove = o ? o->GetComponentInChildren<engine::UIImage>() : nullptr;
    if (!glove) return std::nullopt;
    return glove->CanvasRect();
}

bool HandShows(const std::string& hand) {
    const game::HomeController* home = game::HomeController::instance;
    return home && home->guideManager && home->guideManager->ShownHand() == hand;
}

// Where the monster of a place stands, in the world.
std::optional<engine::Vec3> MonsterOn(int index) {
    const game::HomeController* home = game::HomeController::instance;
    game::ParkingPlace* place = home ? home->parkingManager->GetPlace(index) : nullptr;
    const game::Plane* plane = place ? place->GetPlane() : nullptr;
    if (!plane) return std::nullopt;
    return plane->StandingPoint(place);
}

// The letters of a text as they are drawn: its measured lines placed in its box as it aligns them.
engine::Rect DrawnExtent(const engine::UIText& text) {
    const engine::Rect box = text.CanvasRect();
    const float w = text.PreferredWidth();
    const float h = text.engine().renderer().textMeasurer().Measure(text.text, text.fontSize).y + 2 * text.outline;
    float x = box.x + (box.w - w) / 2;
    if (text.align == engine::TextAlign::Left) x = box.x;
    if (text.align == engine::TextAlign::Right) x = box.x + box.w - w;
    return {x, box.y + (box.h - h) / 2, w, h};
}

bool UnderRibbon(const engine::GameObject* o) {
    for (; o; o = o->parent())
        if (o->name == "Ribbon") return true;
    return false;
}

// What a panel's card shows: every picture and text on it that can be seen, by its parent's name
// and its own. The ribbon with the title overhangs the card's top edge by design.
void ReportWidgets(engine::Engine& e, const std::string& name) {
    game::Panel* panel = PanelNamed(e, name);
    if (!panel || !panel->card) return;
    auto report = [](const char* kind, const engine::GameObject* o, engine::Rect r) {
        const std::string parent = o->parent() ? o->parent()->name : "";
        std::cout << "widget " << kind << " " << static_cast<int>(r.x) << " " << static_cast<int>(r.y) << " "
                  << static_cast<int>(r.w) << " " << static_cast<int>(r.h) << " " << parent << "/" << o->name
                  << "\n";
    };
    const auto* card = panel->card->GetComponent<engine::UIImage>();
    for (const auto* image : panel->card->GetComponentsInChildren<engine::UIImage>())
        if (image != card && image->color.a > 0.05f && !UnderRibbon(image->gameObject()))
            report("picture", image->gameObject(), image->CanvasRect());
    for (const auto* text : panel->card->GetComponentsInChildren<engine::UIText>())
        if (!text->text.empty() && text->color.a > 0.05f && !UnderRibbon(text->gameObject()))
            report("text", text->gameObject(), DrawnExtent(*text));
}

}  // namespace

WindowTour::WindowTour(std::string file, platform::SdlWindow& window)
    : file_(std::move(file)), window_(window) {}

std::string WindowTour::ShotFile(const std::string& name) const {
    const std::filesystem::path first(file_);
    return (first.parent_path() / (first.stem().string() + "-" + name + first.extension().string())).string();
}

bool WindowTour::Click(engine::Engine& e, const std::string& object) const {
    const std::optional<engine::Rect> r = RectOf(e, object);
    if (!r) return false;
    window_.PushClick({r->x + r->w / 2, r->y + r->h / 2});
    return true;
}

void WindowTour::Press(engine::Engine&, engine::Vec3 world, bool down) const {
    const engine::Vec2 at = window_.LogicalToWindow(engine::Camera().WorldToScreen(world));
    window_.Simulate({down ? platform::SdlWindow::Gesture::Kind::MouseDown : platform::SdlWindow::Gesture::Kind::MouseUp,
                      at});
}

void WindowTour::PlanWait(int frames) {
    steps_.push_back({"wait", [](engine::Engine&) { return true; }, frames, "", nullptr});
}

void WindowTour::PlanDrag(const std::string& what, std::function<std::optional<engine::Vec3>()> from,
                          std::function<std::optional<engine::Vec3>()> to) {
    // Where the finger goes is read when it goes down, and kept for the whole gesture.
    auto path = std::make_shared<std::pair<engine::Vec3, engine::Vec3>>();
    steps_.push_back({"press to " + what,
                      [this, path, from, to](engine::Engine& e) {
                          const auto a = from(), b = to();
                          if (!a || !b) return false;
                          *path = {*a, *b};
                          Press(e, *a, true);
                          return true;
                      },
                      1, "", nullptr});
    for (int i = 1; i <= kDragFrames; ++i)
        steps_.push_back({"move to " + what,
                          [this, path, i](engine::Engine&) {
                              const float t = static_cast<float>(i) / kDragFrames;
                              const engine::Vec3 p = path->first + (path->second - path->first) * t;
                              window_.Simulate({platform::SdlWindow::Gesture::Kind::MouseMove,
                                                window_.LogicalToWindow(engine::Camera().WorldToScreen(p))});
                              return true;
                          },
                          1, "", nullptr});
    steps_.push_back({"let go to " + what,
                      [this, path](engine::Engine& e) {
                          Press(e, path->second, false);
                          return true;
                      },
                      1, "", nullptr});
}

void WindowTour::PlanGuide() {
    auto hand = [this](const std::string& name, int settle) {
        steps_.push_back({"see the " + name + " hand", [name](engine::Engine&) { return HandShows(name); },
                          settle, "guide-" + name,
                          [name](engine::Engine& en) { return GloveOf(en, name); }});
    };
    const std::string buy = game::kButtonPrefix + std::string("buy");
    hand("buy", 0);
    steps_.push_back({"press " + buy, [this, buy](engine::Engine& en) { return Click(en, buy); }, 10, "", nullptr});
    steps_.push_back({"press " + buy, [this, buy](engine::Engine& en) { return Click(en, buy); }, kGuideFrames,
                      "", nullptr});
    hand("merge", 20);
    PlanDrag("merge the two", [] { return MonsterOn(0); }, [] { return MonsterOn(1); });
    steps_.push_back({"see the new monster",
                      [](engine::Engine& en) {
                          game::Panel* p = PanelNamed(en, "new-monster");
                          return p && p->IsShown();
                      },
                      kNewMonsterFrames, "guide-new-monster",
                      [](engine::Engine& en) -> std::optional<engine::Rect> {
                          game::Panel* p = PanelNamed(en, "new-monster");
                          if (!p || !p->card) return std::nullopt;
                          return p->card->GetComponent<engine::UIRect>()->CanvasRect();
                      },
                      "new-monster"});
    const std::string close = game::kButtonPrefix + std::string("new-monster-close");
    steps_.push_back({"press " + close, [this, close](engine::Engine& en) { return Click(en, close); },
                      kGuideFrames, "", nullptr});
    hand("start", 20);
    PlanDrag("send it to battle", [] { return MonsterOn(1); },
             [] {
                 const game::HomeController* home = game::HomeController::instance;
                 return home ? std::optional(home->guideManager->battlePoint) : std::nullopt;
             });
    PlanWait(3 * 60);
    hand("return", 20);
    steps_.push_back({"call it back",
                      [this](engine::Engine& e) {
                          const auto at = MonsterOn(1);
                          if (at) Press(e, *at, true);
                          return at.has_value();
                      },
                      1, "", nullptr});
    steps_.push_back({"lift the finger",
                      [this](engine::Engine& e) {
                          const auto at = MonsterOn(1);
                          if (at) Press(e, *at, false);
                          return at.has_value();
                      },
                      2 * 60, "", nullptr});
    steps_.push_back({"see the guide done",
                      [](engine::Engine&) { return Quorlan::Utils::IsGuideDone() && HandShows(""); }, 0, "",
                      nullptr});
}

void WindowTour::PlanPanels(engine::Engine& e) {
    for (game::Panel* panel : game::Panel::All(*e.scene())) {
        const std::string name = panel->panelName;
        const std::string exit = panel->exitButton ? panel->exitButton->gameObject()->name : "";
        auto card = [name](engine::Engine& en) -> std::optional<engine::Rect> {
            game::Panel* p = PanelNamed(en, name);
            auto* rect = p && p->card ? p->card->GetComponent<engine::UIRect>() : nullptr;
            if (!rect) return std::nullopt;
            return rect->CanvasRect();
        };
        steps_.push_back({"open the panel " + name,
                          [name](engine::Engine& en) { return OpenAsTheGameDoes(en, name); }, kOpenFrames,
                          "panel-" + name, card, name});
        // Each further page of a panel with tabs, by its tab.
        if (panel->tab)
            for (size_t i = 1; i < panel->tab->tabs.size(); ++i) {
                const std::string tab = panel->tab->tabs[i].button->gameObject()->name;
                const std::string page = panel->tab->tabs[i].page->gameObject()->name;
                steps_.push_back({"press " + tab, [this, tab](engine::Engine& en) { return Click(en, tab); },
                                  kTabFrames, "panel-" + name + "-" + page.substr(page.find('.') + 1), card,
                                  name});
            }
        steps_.push_back({"press " + exit, [this, exit](engine::Engine& en) { return Click(en, exit); },
                          kCloseFrames, "", nullptr});
        steps_.push_back({"see " + exit + " close the panel " + name,
                          [name](engine::Engine& en) {
                              game::Panel* p = PanelNamed(en, name);
                              return p && !p->gameObject()->activeSelf();
                          },
                          0, "", nullptr});
    }
}

void WindowTour::PlanTour(engine::Engine& e) {
    PlanGuide();
    PlanPanels(e);

    steps_.push_back(
        {"press the settings button",
         [this](engine::Engine& en) { return Click(en, game::kButtonPrefix + std::string("settings")); },
         kOpenFrames, "settings", CurrentDialogCard});
    for (const char* toggle : {"SoundToggle", "MusicToggle"}) {
        const std::string name = toggle;
        steps_.push_back({"flip the " + name, [this, name](engine::Engine& en) { return Click(en, name); },
                          kSwitchFrames, "settings-" + name,
                          [name](engine::Engine& en) { return RectOf(en, name); }});
    }
    steps_.push_back({"close the settings with the back key",
                      [this](engine::Engine&) {
                          platform::SdlWindow::Gesture back;
                          back.kind = platform::SdlWindow::Gesture::Kind::Key;
                          back.key = engine::Key::Back;
                          window_.Simulate(back);
                          return true;
                      },
                      kCloseFrames, "", nullptr});
    steps_.push_back({"see the settings closed", NoDialogShowing, 0, "", nullptr});

    // The framework's message dialogs, each left by one of its buttons.
    struct Message {
        const char* shot;
        const char* button;
        bool yesNo;
    };
    for (const Message& m :
         {Message{"dialog-ok", "OkButton", false}, Message{"dialog-yes-no", "NoButton", true}}) {
        steps_.push_back({"show the " + std::string(m.shot),
                          [yesNo = m.yesNo](engine::Engine&) {
                              DialogController* c = DialogController::instance;
                              if (!c) return false;
                              if (yesNo)
                                  c->ShowYesNoDialog("Sell it?", "The monster goes for half its price.",
                                                     nullptr, nullptr,
                                                     DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
                              else
                                  c->ShowOkDialog("Well done", "You found a new monster.", nullptr,
                                                  DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
                              return c->IsDialogShowing();
                          },
                          kOpenFrames, m.shot, CurrentDialogCard});
        steps_.push_back(
            {std::string("press ") + m.button,
             [this, button = std::string(m.button)](engine::Engine& en) { return Click(en, button); },
             kCloseFrames, "", nullptr});
        steps_.push_back(
            {std::string("see ") + m.button + " close the dialog", NoDialogShowing, 0, "", nullptr});
    }

    steps_.push_back({"show a toast",
                      [](engine::Engine&) {
                          if (Toast::instance) Toast::instance->ShowMessage("Not enough coins!", 2);
                          return Toast::instance != nullptr;
                      },
                      kOpenFrames, "toast",
                      [](engine::Engine&) -> std::optional<engine::Rect> {
                          if (!Toast::instance || !Toast::instance->backgroundTransform) return std::nullopt;
                          return Toast::instance->backgroundTransform->CanvasRect();
                      }});
}

std::optional<int> WindowTour::Shoot(const std::string& file, std::optional<engine::Rect> region) {
    auto pixels = window_.ReadPixels();
    if (!pixels || !platform::SaveImageBmp(*pixels, file)) {
        std::cerr << "mergelings: cannot save the screenshot '" << file << "'\n";
        return 1;
    }
    const engine::Rect r = region.value_or(
        engine::Rect{0, 0, static_cast<float>(pixels->width), static_cast<float>(pixels->height)});
    std::cout << "screenshot " << file << " " << pixels->width << "x" << pixels->height << " "
              << static_cast<int>(r.x) << " " << static_cast<int>(r.y) << " " << static_cast<int>(r.w) << " "
              << static_cast<int>(r.h) << std::endl;
    return std::nullopt;
}

std::optional<int> WindowTour::AfterFrame(engine::Engine& e) {
    ++frames_;
    if (std::chrono::steady_clock::now() - started_ > kTimeLimit) {
        std::cerr << "mergelings: the window tour did not end within two minutes\n";
        return 1;
    }
    engine::Scene* scene = e.scene();
    if (!scene) return std::nullopt;
    if (!clicked_) {
        if (frames_ < 10) return std::nullopt;
        if (!Click(e, "ButtonPlay")) {
            std::cerr << "mergelings: there is no play button on the first scene\n";
            return 1;
        }
        clicked_ = true;
        return std::nullopt;
    }
    // Settled: on the home scene, the fade lifted, and a second of the scene drawn.
    if (steps_.empty()) {
        if (scene->name() != "Home" || scene->Find("ScreenFader")) return std::nullopt;
        if (++homeFrames_ < kHomeSettleFrames) return std::nullopt;
        if (auto failed = Shoot(file_, std::nullopt)) return failed;
        PlanTour(e);
        return std::nullopt;
    }

    if (waiting_ < 0) {
        if (next_ == steps_.size()) {
            for (const std::string& line : engine::TakeLoggedErrors())
                std::cout << "log-error " << line << "\n";
            std::cout.flush();
            return 0;
        }
        if (!steps_[next_].act(e)) {
            std::cerr << "mergelings: the window tour could not " << steps_[next_].what << "\n";
            return 1;
        }
        waiting_ = steps_[next_].settle;
    }
    if (waiting_ > 0) {
        --waiting_;
        return std::nullopt;
    }
    const Step& step = steps_[next_++];
    waiting_ = -1;
    if (step.shot.empty()) return std::nullopt;
    const std::string file = ShotFile(step.shot);
    if (auto failed = Shoot(file, step.region ? step.region(e) : std::nullopt)) return failed;
    if (!step.panel.empty()) ReportWidgets(e, step.panel);
    std::cout.flush();
    return std::nullopt;
}

}  // namespace app
