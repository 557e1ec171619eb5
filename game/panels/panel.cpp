/*
 * Builds a scene's panels as hidden object trees and runs their showing, closing and stacking. A
 * panel is built inactive; showing it activates the root and starts the opening phase, Update
 * moves the look on each frame, and closing frees the taps at once but keeps the root active until
 * the animation has played. No list of panels is kept: lookups walk the scene's root objects, and
 * the canvas sorting order tells which panel is on top. Showing a panel therefore renumbers the
 * others too.
 */
#include "game/panels/panel.hpp"

#include <algorithm>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/dialog_widgets.hpp"
#include "game/scenes/draw_order.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

constexpr engine::Vec2 kScreenCentre{640, 360};
constexpr engine::Vec2 kScreenSize{1280, 720};
constexpr engine::Color kDim{0, 0, 0, 0.55f};
// Left free at both sides of the content, and below it when the panel has no claim button.
constexpr float kContentMargin = 40;
constexpr engine::Vec2 kClaimSize{230, 80};
constexpr float kClaimFooter = 110;  // the claim button's band under the content
constexpr float kEmptyIconSize = 96;

engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 at) {
    return AddPanelChild(scene, parent, name, at);
}

// Until its feature fills the panel: an icon and a line of what is coming there.
engine::GameObject* AddEmptyState(engine::Scene& scene, engine::UIRect* content, const PanelPlan& plan) {
    engine::GameObject* o = Child(scene, content->gameObject(), "EmptyState", {0, 0});
    if (!plan.emptyIcon.empty()) {
        auto* icon = Child(scene, o, "Icon", {0, -50})->AddComponent<engine::UIImage>();
        icon->sprite = scene.engine().resources().LoadSprite(plan.emptyIcon);
        icon->size = {kEmptyIconSize, kEmptyIconSize};
        icon->preserveAspect = true;
    }
    w::AddText(scene, o, "Text", plan.emptyText, {0, 55}, {content->size.x, 90}, 26);
    return o;
}

// A panel without a canvas counts as order 0.
int CanvasOrder(const Panel* p) {
    auto* c = p->GetComponent<engine::Canvas>();
    return c ? c->sortingOrder : 0;
}

bool FrameworkDialogShowing() {
    return DialogController::instance && DialogController::instance->IsDialogShowing();
}

}  // namespace

// With a null parent, as Build passes for a panel's root, the object becomes a root of the scene;
// Panel::All finds panels only among those.
engine::GameObject* AddPanelChild(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                  engine::Vec2 at) {
    engine::GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    return o;
}

engine::UIImage* AddPanelIcon(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                              const std::string& sprite, engine::Vec2 at, float size) {
    auto* icon = AddPanelChild(scene, parent, name, at)->AddComponent<engine::UIImage>();
    if (!sprite.empty()) icon->sprite = scene.engine().resources().LoadSprite(sprite);
    icon->size = {size, size};
    icon->preserveAspect = true;
    return icon;
}

std::string Panel::ExitButtonName(const PanelPlan& plan) {
    return plan.name + (plan.exit == PanelExit::Claim ? "-claim" : "-close");
}

engine::GameObject* Panel::Build(engine::Scene& scene, const PanelPlan& plan) {
    const engine::Vec2 at = plan.blocksBoard ? kScreenCentre : kBesideBoard;
    engine::GameObject* root = Child(scene, nullptr, kPanelPrefix + plan.name, at);
    root->AddComponent<engine::Canvas>()->sortingOrder = draw::kFirstPanel;
    auto* panel = root->AddComponent<Panel>();
    // The whole panel, dim included, fades as one and lets taps through as one.
    panel->group_ = root->AddComponent<engine::UIGroup>();
    panel->panelName = plan.name;
    panel->blocksBoard = plan.blocksBoard;

    if (plan.blocksBoard) {
        // The dim hangs on the root, so its offset is taken from there: a blocking root stands at
        // the screen's centre, which makes it {0, 0}.
        panel->dim = Child(scene, root, "Dim", kScreenCentre - at)->AddComponent<engine::UIImage>();
        panel->dim->size = kScreenSize;
        panel->dim->color = kDim;
        panel->dim->raycastTarget = true;  // the board and the bars stay still beneath
    }

    const w::Card card = w::AddCard(scene, root, plan.title, plan.size);
    panel->card = card.image->gameObject();
    panel->title = card.title;
    const std::string exitName = kButtonPrefix + ExitButtonName(plan);
    const bool claim = plan.exit == PanelExit::Claim;
    // y grows downwards from the card's centre. On a card 470 high the claim button sits at 235 -
    // 55 - 6 = 174, within the footer band that starts at 235 - 110 = 125.
    if (claim)
        panel->exitButton = w::AddButton(scene, panel->card, exitName, "Claim",
                                         {0, plan.size.y / 2 - kClaimFooter / 2 - 6}, kClaimSize);
    else
        panel->exitButton = w::AddCloseCross(scene, card, exitName);
    // Goes through Exit, not Close, so that the button and the back key both run `onExit`.
    panel->exitButton->onClick.Connect(panel, &Panel::Exit);

    // The content area: under the ribbon, inside the card's border, above the claim button.
    const float top = -plan.size.y / 2 + w::kCardTop,
                bottom = plan.size.y / 2 - (claim ? kClaimFooter : kContentMargin);
    // Placed halfway between top and bottom, with their distance as its height. A card 720 wide
    // gets a content area of 720 - 80 = 640.
    panel->content =
        Child(scene, panel->card, "Content", {0, (top + bottom) / 2})->AddComponent<engine::UIRect>();
    panel->content->size = {plan.size.x - 2 * kContentMargin, bottom - top};
    panel->emptyState = AddEmptyState(scene, panel->content, plan);
    if (!plan.tabs.empty()) panel->tab = TabBehaviour::Build(scene, *panel->content, plan.name, plan.tabs);

    root->SetActive(false);
    return root;
}

// Hidden panels are included; objects already marked destroyed are not.
std::vector<Panel*> Panel::All(const engine::Scene& scene) {
    std::vector<Panel*> out;
    for (const auto& o : scene.objects())
        if (!o->parent() && !o->destroyed())
            if (auto* p = o->GetComponent<Panel>()) out.push_back(p);
    return out;
}

Panel* Panel::Find(const engine::Scene& scene, std::string_view name) {
    for (Panel* p : All(scene))
        if (p->panelName == name) return p;
    return nullptr;
}

// Freshly built panels share one order. On a tie the earlier one in the list stays, since only a
// greater order replaces it.
Panel* Panel::Top(const engine::Scene& scene) {
    Panel* top = nullptr;
    for (Panel* p : All(scene))
        if (p->gameObject()->activeSelf() && (!top || CanvasOrder(p) > CanvasOrder(top))) top = p;
    return top;
}

// A closing panel is still active but counts as not shown, so Show can bring it back and a second
// Close or Exit does nothing.
bool Panel::IsShown() const {
    return gameObject()->activeSelf() && phase_ != Phase::Closing;
}

// May be called again: the pointer is cleared with the empty state, so later calls only return the
// area.
Panel::Area Panel::TakeContent() {
    if (emptyState) {
        scene()->Destroy(emptyState);
        emptyState = nullptr;
    }
    return {content->gameObject(), content->size};
}

void Panel::Show() {
    if (IsShown()) {
        RaiseAboveOthers();  // asked for again: the player sees it
        return;
    }
    gameObject()->SetActive(true);
    RaiseAboveOthers();
    // Takes back what Close did, for a panel shown again while it was still closing.
    LetTapsThrough(false);
    phase_ = Phase::Opening;
    t_ = 0;
    // The resting look is full size and opaque. Applying the first step now keeps the card from
    // being drawn that way before the next Update.
    const w::PopLook look = w::ShowLook(0);
    ApplyLook(look.scale, look.alpha);
}

void Panel::Close() {
    if (!IsShown()) return;
    // The board is free from now on, while the card still shrinks away; its buttons are done.
    LetTapsThrough(true);
    phase_ = Phase::Closing;
    t_ = 0;
}

void Panel::Exit() {
    if (!IsShown()) return;
    // A set `onExit` replaces Close, so the callback itself has to close the panel if it should
    // go.
    if (onExit)
        onExit();
    else
        Close();
}

void Panel::Update() {
    // Top counts a closing panel too, so a press during its closing is spent on it and does not
    // reach the panel beneath.
    if (engine().input().GetKeyDown(engine::Key::Back) && Top(*scene()) == this && !FrameworkDialogShowing())
        Exit();
    if (phase_ == Phase::Rest) return;
    t_ += static_cast<float>(engine().clock().deltaTime);
    if (phase_ == Phase::Opening) {
        const w::PopLook look = w::ShowLook(t_);
        ApplyLook(look.scale, look.alpha);
        if (t_ >= w::kShowLength) EndAnimation();
        return;
    }
    const w::PopLook look = w::HideLook(t_);
    ApplyLook(look.scale, look.alpha);
    if (t_ >= w::kHideLength) {
        // Back to the resting look before hiding, in the same call, so the full-size card does not
        // flash up. OnDisable then finds the phase at rest.
        EndAnimation();
        gameObject()->SetActive(false);
    }
}

void Panel::OnDisable() {
    // Hidden mid-animation (by its closing, or from outside): it rests as built.
    if (phase_ != Phase::Rest) EndAnimation();
    // Close let the taps through; the next showing must take them again.
    LetTapsThrough(false);
}

void Panel::LetTapsThrough(bool through) {
    if (group_) group_->letsPointerThrough = through;
}

// Sorts the panels by their present order, moves this one to the end and numbers them anew from
// kFirstPanel. With A, B, C at +0, +1, +2, raising A gives B +0, C +1, A +2. Renumbering keeps the
// orders from growing with each showing.
void Panel::RaiseAboveOthers() {
    std::vector<Panel*> panels = All(*scene());
    std::stable_sort(panels.begin(), panels.end(),
                     [](const Panel* a, const Panel* b) { return CanvasOrder(a) < CanvasOrder(b); });
    std::stable_partition(panels.begin(), panels.end(), [this](const Panel* p) { return p != this; });
    for (size_t i = 0; i < panels.size(); ++i)
        if (auto* c = panels[i]->GetComponent<engine::Canvas>())
            c->sortingOrder = draw::kFirstPanel + static_cast<int>(i);
}

// Only the card is scaled, so the dim keeps covering the whole screen; the alpha fades both.
void Panel::ApplyLook(float scale, float alpha) {
    if (card) card->transform.localScale = {scale, scale, 1};
    if (group_) group_->alpha = alpha;
}

void Panel::EndAnimation() {
    ApplyLook(1, 1);
    phase_ = Phase::Rest;
    t_ = 0;
}

}  // namespace game
