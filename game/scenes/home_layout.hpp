#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

// Where things stand on the home screen (world units: 16 x 9, origin at the centre, y up).
// Left: the road loop around the boss, the goal on it, the battle slots beside it. Right: the
// board. The battle line is the slot manager's x + 1: drops left of it go to battle.
namespace home {
constexpr engine::Vec3 kRoadCentre{-3.9f, -0.05f, 0};
constexpr float kRoadScale = 1.2f;
constexpr engine::Vec3 kBossPosition{-3.9f, 0.15f, 0};
constexpr float kBossHeight = 2.1f;
constexpr engine::Vec3 kSlotManagerPosition{0.45f, -0.05f, 0};
constexpr float kSlotManagerScale = 2.75f;  // slot bays 0.55 units apart
constexpr engine::Vec3 kBoardPosition{4.35f, 0.05f, 0};
constexpr engine::Vec3 kDeleteBinPosition{7.15f, -2.6f, 0};
}  // namespace home

// A button of the bottom bar, canvas pixels: round (its icon on a disc, its caption under it) or
// wide (the sprite with the icon at its left and the label beside it).
struct BarButton {
    bool round = true;
    std::string sprite;
    std::string icon;
    std::string label;
    engine::Vec2 at;
    engine::Vec2 size;
};
inline BarButton RoundBarButton(std::string icon, std::string caption, float x) {
    return {true, "UI/round_button", std::move(icon), std::move(caption), {x, 652}, {70, 70}};
}
inline BarButton WideBarButton(std::string sprite, std::string icon, std::string label, engine::Vec2 at,
                               engine::Vec2 size) {
    return {false, std::move(sprite), std::move(icon), std::move(label), at, size};
}

// The bottom bar's buttons: the buy button, the settings and each panel's (HomePanels: a panel's
// button has the panel's name). Their objects are named "Button." + the name ("Button.buy",
// "Button.ruby-shop"); each shows "Coming soon" until the scene connects its handler
// (`onClick.Clear()`, then the real one).
struct HomeButtons {
    static constexpr const char* kBuy = "buy";
    static constexpr const char* kSettings = "settings";
    engine::UIButton* buy = nullptr;
    engine::UIButton* settings = nullptr;
    std::vector<std::pair<std::string, engine::UIButton*>> panels;  // by panel name, left to right
    engine::UIButton* Of(std::string_view panel) const {
        for (const auto& [name, button] : panels)
            if (name == panel) return button;
        return nullptr;
    }
    std::vector<engine::UIButton*> All() const {
        std::vector<engine::UIButton*> all = {buy, settings};
        for (const auto& entry : panels) all.push_back(entry.second);
        return all;
    }
};

// Everything of the home screen that the game's components attach to.
struct HomeLayout {
    // The world.
    engine::SpriteRenderer* background = nullptr;
    engine::SpriteRenderer* road = nullptr;  // its lane is the scene path "Road", a closed loop
    engine::SpriteRenderer* boss = nullptr;
    engine::SpriteRenderer* goal = nullptr;  // with a trigger collider tagged "FinishGoal"
    engine::GameObject* slotManager = nullptr;
    engine::Template slotTemplate;            // one battle slot marker (a sprite renderer)
    engine::GameObject* board = nullptr;      // the grid's centre: parking places are its children
    engine::Template placeTemplate;           // one parking place with its hidden tier badge
    engine::GameObject* deleteBin = nullptr;  // with its hidden glow "Highlight"
    engine::GameObject* bossStand = nullptr;  // it breathes; the boss moves on it
    // The interface.
    engine::GameObject* canvas = nullptr;
    engine::GameObject* dragLayer = nullptr;  // its DragLift shows the held monster
    engine::UIImage* levelBadge = nullptr;
    engine::UIText* levelText = nullptr;
    engine::UIImage* levelBarFill = nullptr;  // left-anchored: its width is the progress
    float levelBarWidth = 0;                  // the fill's width when the bar is full
    engine::UIText* coinText = nullptr;
    engine::UIText* rubyText = nullptr;
    engine::UIText* earningPerSecTxt = nullptr;
    engine::UIText* buyPrice = nullptr;
    HomeButtons buttons;
};

// Builds the home screen into `scene` and registers its "Road" path.
HomeLayout BuildHomeLayout(engine::Scene& scene);

// The road's lane as path nodes in world units, anticlockwise, starting beside the battle slots;
// the goal stands on it three quarters of the way round. The lane is the one painted on
// "World/road" (RoadLayout of the art), placed and scaled as the road picture is.
engine::ScenePath RoadPath();
engine::Vec3 GoalPosition();

// `<sprite=N>` in the game's texts: 0 the advert video, 1 a coin, 2 a ruby.
const std::vector<std::string>& InlineIconPaths();

// Building blocks shared by the game's screens.
void SetWorldHeight(engine::GameObject* object, const std::shared_ptr<const engine::Sprite>& sprite,
                    float height);
engine::SpriteRenderer* AddBackground(engine::Scene& scene);
engine::UIText* AddText(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                        const std::string& text, engine::Vec2 at, float fontSize, bool bold = false);
engine::UIButton* AddButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            const std::string& sprite, engine::Vec2 at, engine::Vec2 size);

}  // namespace game
