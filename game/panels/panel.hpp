#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "game/panels/tab_behaviour.hpp"

namespace game {

// The names scenarios and tests find things by: the home screen's buttons are "Button." + name,
// the panels "Panel." + name. A panel's new contents keep the name of its exit button
// ("Button.shop-close", "Button.level-bonus-claim").
inline constexpr const char* kButtonPrefix = "Button.";
inline constexpr const char* kPanelPrefix = "Panel.";

// How the player leaves a panel: the red cross in its corner, or the claim button under its
// content (a panel that hands something over is left by taking it).
enum class PanelExit { Close, Claim };

// What a panel is made of; Panel::Build turns it into the panel's object tree.
struct PanelPlan {
    std::string name;  // as scripts know it: "shop", "level-bonus"
    std::string title;
    // A blocking panel dims the whole screen and takes every tap meant for what lies beneath; the
    // others stand beside the board and leave it to the player.
    bool blocksBoard = true;
    engine::Vec2 size{720, 470};  // the card, canvas pixels
    PanelExit exit = PanelExit::Close;
    // What the content area shows until the panel's feature fills it.
    std::string emptyIcon;
    std::string emptyText;
    // A panel of several pages has a strip of tabs at the top of its content area.
    std::vector<PanelTab> tabs = {};
};

// An empty object on a panel (or in its content) at a position of the canvas, from its parent's centre.
engine::GameObject* AddPanelChild(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                  engine::Vec2 at);
// A picture of `size` canvas pixels (its shape kept) on a panel, at a position from its parent's
// centre; an empty `sprite` leaves the picture to be set later.
engine::UIImage* AddPanelIcon(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                              const std::string& sprite, engine::Vec2 at, float size);

// One panel of a scene: a root object with its own canvas, hidden until shown. It pops in and out
// the way the framework's dialogs do; its exit button and the back key (for the top panel only,
// and only while no framework dialog shows) run `onExit`, which closes it.
class Panel : public engine::Component {
  public:
    // Where a panel that leaves the board free stands: over the road, clear of the board and the
    // battle slots.
    static constexpr engine::Vec2 kBesideBoard{335, 352};

    std::string panelName;
    bool blocksBoard = true;
    engine::UIImage* dim = nullptr;      // behind a blocking panel; none for the others
    engine::GameObject* card = nullptr;  // the framed card with everything on it
    engine::UIText* title = nullptr;     // on the card's ribbon
    engine::UIButton* exitButton = nullptr;
    engine::UIRect* content = nullptr;         // the area the panel's feature fills
    engine::GameObject* emptyState = nullptr;  // shown in the content area meanwhile
    TabBehaviour* tab = nullptr;               // the tabs and their pages, for a panel that has them
    std::function<void()> onExit;              // unset: the exit only closes

    static engine::GameObject* Build(engine::Scene& scene, const PanelPlan& plan);
    static std::string ExitButtonName(const PanelPlan& plan);  // without the "Button." prefix

    // The scene's panels, in the order they were built.
    static std::vector<Panel*> All(const engine::Scene& scene);
    static Panel* Find(const engine::Scene& scene, std::string_view name);
    // The panel drawn over every other active one (a closing one included), or nullptr.
    static Panel* Top(const engine::Scene& scene);

    // The content area for a feature that fills it: its object and size. The empty state goes.
    struct Area {
        engine::GameObject* object = nullptr;
        engine::Vec2 size;
    };
    Area TakeContent();

    // Shows it over the other panels; a shown panel only comes to the top.
    void Show();
    // Starts its closing; it leaves the screen when the closing has played. Nothing when hidden.
    void Close();
    bool IsShown() const;  // shown and not closing
    // What its exit button does: `onExit` (or Close) while shown; nothing while it leaves.
    void Exit();

    void Update() override;
    void OnDisable() override;

  private:
    enum class Phase { Rest, Opening, Closing };
    void RaiseAboveOthers();
    void ApplyLook(float scale, float alpha);
    void EndAnimation();
    void LetTapsThrough(bool through);

    Phase phase_ = Phase::Rest;
    float t_ = 0;
    // On the panel's root: its fade, and the taps let through while it leaves.
    engine::UIGroup* group_ = nullptr;
};

}  // namespace game
