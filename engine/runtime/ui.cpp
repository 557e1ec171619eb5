/*
 * Places an element's box in canvas pixels from its transform, size and pivot, and turns a press
 * and its release into a button click.
 */
#include "engine/runtime/ui.hpp"

#include <cmath>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"

namespace engine {

Rect UIRect::CanvasRect() const {
    Vec3 p = transform().position();
    Vec3 s = transform().lossyScale();
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    // With size.x 100, scale 2 and pivot.x 0.5 at x 300, w is 200 and the left edge is 200.
    return Rect{p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

Canvas* UIRect::canvas() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

float UIText::PreferredWidth() const {
    // As it is drawn: bold lettering is wider, and an outline adds its width on either side.
    const std::string drawn = bold ? "<b>" + text + "</b>" : text;
    return engine().renderer().textMeasurer().Measure(drawn, fontSize).x + 2 * outline;
}

void UIButton::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Emit();
}

void UIButton::OnPointerDown(const PointerEvent& e) {
    if (!interactable) return;
    pressed_ = true;
    pressAt_ = e.screen;
}

void UIButton::OnPointerUp(const PointerEvent& e) {
    const bool was = pressed_;
    // Cleared on each release, so one press gives at most one click; a cancel or disable in
    // between has cleared it already.
    pressed_ = false;
    const bool tap = (e.screen - pressAt_).Length() <= Input::kDragThreshold;
    if (was && (tap || CanvasRect().Contains(e.screen))) Click();
}

}  // namespace engine
