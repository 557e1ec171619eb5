#pragma once
#include <string>

#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

class Dialog;

// The shared look of the framework's dialogs and the game's panels: a card with its title on a
// ribbon, text and buttons, popping in and out. Positions are canvas pixels from the card's centre.
namespace dialog_widgets {

constexpr engine::Color kInk = engine::Color::Rgba8(52, 46, 78);
constexpr engine::Color kButtonInk = engine::Color::White();
// The dark edge of bold white lettering on a coloured ground (titles, toasts).
constexpr engine::Color kOutlineInk = engine::Color::Rgba8(45, 40, 80);

// How a dialog or panel looks `t` seconds into arriving or leaving: it pops in from a little
// smaller with a slight overshoot, and shrinks as it fades out.
struct PopLook {
    float scale = 1;
    float alpha = 1;
};
constexpr float kShowLength = 0.3f;
constexpr float kHideLength = 0.2f;
PopLook ShowLook(float t);
PopLook HideLook(float t);

// The card: the panel picture (`Panel`), and across its top edge the ribbon (`Ribbon`) with the
// title text (`Title`). It takes the taps that land on it.
struct Card {
    engine::UIImage* image = nullptr;
    engine::UIText* title = nullptr;
};
Card AddCard(engine::Scene& scene, engine::GameObject* parent, const std::string& title, engine::Vec2 size);
// The red cross that closes a card, in its top right corner.
engine::UIButton* AddCloseCross(engine::Scene& scene, const Card& card, const std::string& name);
// How far below the card's top edge its content may begin: under the ribbon.
constexpr float kCardTop = 64;

// The dialog's root: its canvas, its animator and the card behind everything else.
engine::GameObject* MakeRoot(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                             engine::Vec2 panelSize, const std::string& title = "");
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
    dialog->title = root->FindChild("Title");
    dialog->message = AddText(scene, root, "Message", "", {0, -5}, {500, 130}, 28)->gameObject();
    return dialog;
}

}  // namespace dialog_widgets
