/*
 * Puts up a single timed note per scene, found again by its object's name. Show builds it when
 * absent, then sets the text, sizes and timer in both cases; Update counts down, fades the note
 * and finally destroys its object.
 */
#include "game/coming_soon.hpp"

#include <algorithm>

#include "engine/ui.hpp"

namespace game {
namespace {

constexpr const char* kObjectName = "ComingSoon";
constexpr int kCanvasOrder = 900;  // over the panels, under a screen fade
constexpr float kFade = 0.25f;     // the last moments fade out
const engine::Color kBoxColor = engine::Color::Rgba8(28, 27, 51, 224);

}  // namespace

engine::UIText* ComingSoon::Show(engine::Scene& scene, const std::string& text) {
    ComingSoon* note = nullptr;
    if (engine::GameObject* o = scene.Find(kObjectName)) note = o->GetComponent<ComingSoon>();
    if (!note) {
        scene.Build([&] {
            engine::GameObject* root = scene.CreateObject(kObjectName);
            root->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
            engine::GameObject* box = scene.CreateObject("Box", root);
            box->transform.localPosition = {640, 584, 0};
            auto* image = box->AddComponent<engine::UIImage>();
            image->color = kBoxColor;
            image->cornerRadius = 26;
            engine::GameObject* label = scene.CreateObject("Text", box);
            auto* t = label->AddComponent<engine::UIText>();
            t->fontSize = 26;
            t->bold = true;
            note = root->AddComponent<ComingSoon>();
            note->box_ = image;
            note->text_ = t;
        });
    }
    note->remaining_ = kSeconds;
    note->text_->text = text;
    // The box leaves 36 units on either side of the text, and never gets narrower than 220: a text
    // 100 wide gets 220, one 300 wide gets 372.
    const float width = std::max(220.0f, note->text_->PreferredWidth() + 72);
    note->box_->size = {width, 56};
    note->text_->size = {width - 24, 56};
    // A reused note may be caught halfway through its fade, so both alphas go back to full.
    note->box_->color = kBoxColor;
    note->text_->color.a = 1;
    return note->text_;
}

void ComingSoon::Update() {
    remaining_ -= static_cast<float>(engine().clock().deltaTime);
    if (remaining_ <= 0) {
        scene()->Destroy(gameObject());
        return;
    }
    // Stays at 1 until 0.25 s remain; at 0.125 s it is 0.5, which halves the box's own alpha too.
    const float a = std::min(1.0f, remaining_ / kFade);
    box_->color.a = kBoxColor.a * a;
    text_->color.a = a;
}

}  // namespace game
