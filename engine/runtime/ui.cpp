/*
 * Places UI rectangles on the canvas, applies group settings down the object tree, shrinks text to
 * its box and turns presses into clicks. Group alpha and pointer pass-through are found by walking
 * up the parents on each call. With shrinkToFit set, SetText runs Fit, which sizes the font by
 * what PreferredWidth measures.
 */
#include "engine/runtime/ui.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"

namespace engine {

// A mirrored object (negative scale) keeps a positive size: x 100, width 40, scale -2 and pivot
// 0.5 give width 80 and left edge 60.
Rect UIRect::CanvasRect() const {
    Vec3 p = transform().position();
    Vec3 s = transform().lossyScale();
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return Rect{p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

Canvas* UIRect::canvas() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool UIRect::TakesPointer() const {
    return raycastTarget && isActiveAndEnabled() && !PointerPassesThrough(gameObject());
}

// Nested groups multiply: 0.5 inside 0.5 gives 0.25, and a disabled group changes nothing.
float GroupAlpha(const GameObject* o) {
    float alpha = 1;
    for (; o; o = o->parent())
        if (const auto* g = o->GetComponent<UIGroup>(); g && g->enabled()) alpha *= g->alpha;
    return alpha;
}

bool PointerPassesThrough(const GameObject* o) {
    for (; o; o = o->parent())
        if (const auto* g = o->GetComponent<UIGroup>(); g && g->enabled() && g->letsPointerThrough)
            return true;
    return false;
}

float UIText::PreferredWidth() const {
    // As it is drawn: bold lettering is wider, and an outline adds its width on either side.
    const std::string drawn = bold ? "<b>" + text + "</b>" : text;
    return engine().renderer().textMeasurer().Measure(drawn, fontSize).x + 2 * outline;
}

void UIText::SetStyle(const TextStyle& style) {
    fontSize = fullFontSize_ = style.fontSize;
    color = style.color;
    bold = style.bold;
    outline = style.outline;
    outlineColor = style.outlineColor;
    align = style.align;
    shrinkToFit = style.shrinkToFit;
    smallestFont = style.smallestFont;
}

void UIText::SetText(std::string value) {
    text = std::move(value);
    if (shrinkToFit) Fit();
}

void UIText::Fit() {
    Fit(fullFontSize_ > 0 ? fullFontSize_ : fontSize);
}

void UIText::Fit(float full) {
    // Comes before measuring, as PreferredWidth reads fontSize; a shorter text thus regains its
    // full size.
    fontSize = fullFontSize_ = full;
    const float rim = 2 * outline, room = size.x - rim;
    const float letters = PreferredWidth() - rim;
    if (letters <= room || room <= 0 || letters <= 0) return;
    // The outline keeps its width: size.x 104, outline 2 and letters 200 wide at size 40 leave
    // room 100, so font 20 unless smallestFont is larger.
    fontSize = std::max(smallestFont, full * room / letters);
    // A real font's letters do not quite scale with its size (whole pixels, hinting): a few steps
    // down make sure the text lies inside.
    for (int step = 0; step < 8 && fontSize - 1 >= std::max(smallestFont, 1.0f) && PreferredWidth() > size.x;
         ++step)
        fontSize -= 1;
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
    pressed_ = false;
    // A short tap clicks even if the button has moved away meanwhile; a longer drag must end
    // inside it.
    const bool tap = (e.screen - pressAt_).Length() <= Input::kDragThreshold;
    if (was && (tap || CanvasRect().Contains(e.screen))) Click();
}

}  // namespace engine
