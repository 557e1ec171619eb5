/*
 * Builds dialog objects in code and gives them their opening and closing animations. MakeRoot
 * makes an object with a canvas, an animator and a titled card; AddText, AddButton and
 * AddCloseCross put further parts on it. AddAnimations then sets up the states and triggers that
 * Dialog uses by name. While a state plays, its time goes through ShowLook or HideLook, and
 * SetLook applies the result to the whole object. MakeRoot adds no Dialog component, so the caller
 * needs one before AddAnimations.
 */
#include "framework/dialog_widgets.hpp"

#include <algorithm>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"

namespace dialog_widgets {
namespace {

constexpr float kRibbonHeight = 80;
constexpr float kRibbonSlice = 64;  // half the ribbon picture's height: its tails keep their shape
constexpr float kCardSlice = 56;
constexpr float kCrossSize = 60;

// Overshoots a little before settling: the pop of a panel arriving.
float BackOut(float k) {
    // The curve starts at 0 and ends at 1; halfway it is already at about 1.09, past its goal.
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = k - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

void SetLook(engine::GameObject& root, PopLook look) {
    root.transform.localScale = {look.scale, look.scale, 1};
    // Alpha is overwritten, not multiplied, so a picture that starts half transparent is fully
    // opaque once the show clip ends.
    for (auto* image : root.GetComponentsInChildren<engine::UIImage>(true)) image->color.a = look.alpha;
    for (auto* text : root.GetComponentsInChildren<engine::UIText>(true)) text->color.a = look.alpha;
}

engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 at) {
    engine::GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    return o;
}

}  // namespace

PopLook ShowLook(float t) {
    const float k = std::clamp(t / kShowLength, 0.0f, 1.0f);
    // Opacity runs twice as fast as size: at half time the panel is opaque at scale 0.7 + 0.3 *
    // 1.09, about 1.03, then settles to 1.
    return {0.7f + 0.3f * BackOut(k), std::min(1.0f, 2 * k)};
}

PopLook HideLook(float t) {
    const float k = std::clamp(t / kHideLength, 0.0f, 1.0f);
    // Halfway the scale is 0.875 and the alpha 0.5; at the end 0.75 and 0.
    return {1 - 0.25f * k, 1 - k};
}

// `size.x` must be at least 150: below that the ribbon's lower bound (0.6 of the width) exceeds
// its upper one (the width less 60), which std::clamp does not allow. On a card 600 wide, a title
// of 10 bytes gives 180 + 200 = 380, and one of 3 gives 240, raised to 360.
Card AddCard(engine::Scene& scene, engine::GameObject* parent, const std::string& title, engine::Vec2 size) {
    auto& res = scene.engine().resources();
    Card card;
    card.image = Child(scene, parent, "Panel", {0, 0})->AddComponent<engine::UIImage>();
    card.image->sprite = res.LoadSprite("UI/panel");
    card.image->size = size;
    card.image->slice = kCardSlice;
    card.image->raycastTarget = true;  // a tap on the card stays on it

    // The ribbon overhangs the top edge by half its height, as wide as the title needs (a rough
    // measure: the width of the text is not known before it is drawn) and never wider than the card.
    const float wide = std::clamp(180 + 20.0f * static_cast<float>(title.size()), 0.6f * size.x, size.x - 60);
    // A child of the card, so it moves with it. On a card 400 high it sits at y = -192, 8 inside
    // the top edge at -200.
    engine::GameObject* ribbon = Child(scene, card.image->gameObject(), "Ribbon", {0, -size.y / 2 + 8});
    auto* band = ribbon->AddComponent<engine::UIImage>();
    band->sprite = res.LoadSprite("UI/ribbon");
    band->size = {wide, kRibbonHeight};
    band->slice = kRibbonSlice;
    card.title = AddText(scene, ribbon, "Title", title, {0, -5}, {wide - 90, 52}, 34);
    card.title->color = engine::Color::White();
    card.title->bold = true;
    card.title->outline = 2.5f;
    card.title->outlineColor = kOutlineInk;
    return card;
}

engine::UIButton* AddCloseCross(engine::Scene& scene, const Card& card, const std::string& name) {
    // Keeps the cross 12 inside the top right corner: on a card of 600 by 400 its centre is at
    // (258, -158).
    const engine::Vec2 size = card.image->size;
    engine::GameObject* o = Child(scene, card.image->gameObject(), name,
                                  {size.x / 2 - kCrossSize / 2 - 12, -size.y / 2 + kCrossSize / 2 + 12});
    auto* cross = o->AddComponent<engine::UIButton>();
    cross->sprite = scene.engine().resources().LoadSprite("Icons/close");
    cross->size = {kCrossSize, kCrossSize};
    return cross;
}

engine::GameObject* MakeRoot(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                             engine::Vec2 panelSize, const std::string& title) {
    engine::GameObject* root = scene.CreateObject(name, parent);
    // Only a starting value: DialogController::ShowDialog sets the order anew when it pushes the
    // dialog.
    root->AddComponent<engine::Canvas>()->sortingOrder = DialogController::kFirstDialogCanvasOrder;
    root->AddComponent<engine::Animator>();
    AddCard(scene, root, title, panelSize);
    return root;
}

void AddAnimations(engine::GameObject& root, Dialog& dialog) {
    // Reuses the animator MakeRoot added, so that the object does not get a second one.
    auto* anim = root.GetComponent<engine::Animator>();
    if (!anim) anim = root.AddComponent<engine::Animator>();
    // Dialog::IsIdle compares with exactly this name, so renaming the state would stop Show from
    // working.
    anim->AddState("Idle");
    anim->AddState("show",
                   {kShowLength, false, [](engine::GameObject& o, float t) { SetLook(o, ShowLook(t)); }});
    anim->AddState("hide",
                   {kHideLength, false, [](engine::GameObject& o, float t) { SetLook(o, HideLook(t)); }});
    anim->AddTriggerTransition("Idle", "show", "show");
    // Brings the dialog back to rest by itself; otherwise Close would find it not idle and skip
    // the hiding clip.
    anim->AddExitTransition("show", "Idle");
    // "hide" has no way back, since Dialog destroys the object when the clip's length has passed.
    anim->AddTriggerTransition("Idle", "hide", "hide");
    dialog.anim = anim;
    // Must name a state added above: Dialog::Close takes its delay from that clip.
    dialog.hidingAnimation = "hide";
}

engine::UIText* AddText(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                        const std::string& text, engine::Vec2 at, engine::Vec2 size, float fontSize) {
    auto* t = Child(scene, parent, name, at)->AddComponent<engine::UIText>();
    t->text = text;
    t->size = size;
    t->fontSize = fontSize;
    t->color = kInk;
    return t;
}

engine::UIButton* AddButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            const std::string& label, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject* o = Child(scene, parent, name, at);
    auto* button = o->AddComponent<engine::UIButton>();
    button->sprite = scene.engine().resources().LoadSprite("UI/button");
    button->size = size;
    // An empty label makes no text child, leaving a bare button.
    if (!label.empty()) {
        auto* text = AddText(scene, o, "Label", label, {0, 0}, size, 32);
        text->color = kButtonInk;
        text->bold = true;
    }
    return button;
}

}  // namespace dialog_widgets
