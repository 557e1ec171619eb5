#pragma once
#include <string>

#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

class Dialog;

// The shared look of the framework's dialogs: a centred panel with a title, text and buttons on the
// dialog's own canvas, popping in and out. Positions are canvas pixels from the dialog's centre.
namespace dialog_widgets {

constexpr engine::Color kInk = engine::Color::Rgba8(52, 46, 78);
constexpr engine::Color kButtonInk = engine::Color::White();

// The dialog's root: its canvas, its animator and the panel behind everything else.
engine::GameObject* MakeRoot(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                             engine::Vec2 panelSize);
// States "Idle", "show" and "hide" with the triggers "show" and "hide"; sets the hiding clip.
void AddAnimations(engine::GameObject& root, Dialog& dialog);

engine::UIText* AddText(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                        const std::string& text, engine::Vec2 at, engine::Vec2 size, float fontSize);
// A sprite button with a centred label.
engine::UIButton* AddButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            const std::string& label, engine::Vec2 at, engine::Vec2 size);

// A message dialog (its class T has `title` and `message`): root, panel, animations and both texts.
template <class T>
T* MakeMessageDialog(engine::Scene& scene, engine::GameObject* parent, const std::string& name) {
    engine::GameObject* root = MakeRoot(scene, parent, name, {560, 360});
    T* dialog = root->AddComponent<T>();
    AddAnimations(*root, *dialog);
    dialog->title = AddText(scene, root, "Title", "", {0, -120}, {500, 56}, 40)->gameObject();
    dialog->message = AddText(scene, root, "Message", "", {0, -15}, {500, 130}, 28)->gameObject();
    return dialog;
}

}  // namespace dialog_widgets
