#include "framework/dialog_widgets.hpp"

#include <algorithm>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"

namespace dialog_widgets {
namespace {

constexpr float kShowLength = 0.3f;
constexpr float kHideLength = 0.2f;

// Overshoots a little before settling: the pop of a panel arriving.
float BackOut(float k) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = k - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

void SetLook(engine::GameObject& root, float scale, float alpha) {
    root.transform.localScale = {scale, scale, 1};
    for (auto* image : root.GetComponentsInChildren<engine::UIImage>(true)) image->color.a = alpha;
    for (auto* text : root.GetComponentsInChildren<engine::UIText>(true)) text->color.a = alpha;
}

engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 at) {
    engine::GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    return o;
}

}  // namespace

engine::GameObject* MakeRoot(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                             engine::Vec2 panelSize) {
    engine::GameObject* root = scene.CreateObject(name, parent);
    root->AddComponent<engine::Canvas>()->sortingOrder = DialogController::kFirstDialogCanvasOrder;
    root->AddComponent<engine::Animator>();
    auto* panel = Child(scene, root, "Panel", {0, 0})->AddComponent<engine::UIImage>();
    panel->sprite = scene.engine().resources().LoadSprite("UI/panel");
    panel->size = panelSize;
    panel->raycastTarget = true;  // a tap on the panel stays on the dialog
    return root;
}

void AddAnimations(engine::GameObject& root, Dialog& dialog) {
    auto* anim = root.GetComponent<engine::Animator>();
    if (!anim) anim = root.AddComponent<engine::Animator>();
    anim->AddState("Idle");
    anim->AddState("show", {kShowLength, false, [](engine::GameObject& o, float t) {
                                const float k = std::clamp(t / kShowLength, 0.0f, 1.0f);
                                SetLook(o, 0.7f + 0.3f * BackOut(k), std::min(1.0f, 2 * k));
                            }});
    anim->AddState("hide", {kHideLength, false, [](engine::GameObject& o, float t) {
                                const float k = std::clamp(t / kHideLength, 0.0f, 1.0f);
                                SetLook(o, 1 - 0.25f * k, 1 - k);
                            }});
    anim->AddTriggerTransition("Idle", "show", "show");
    anim->AddExitTransition("show", "Idle");
    anim->AddTriggerTransition("Idle", "hide", "hide");
    dialog.anim = anim;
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
    if (!label.empty()) {
        auto* text = AddText(scene, o, "Label", label, {0, 0}, size, 32);
        text->color = kButtonInk;
        text->bold = true;
    }
    return button;
}

}  // namespace dialog_widgets
