#include "engine/runtime/scroll_view.hpp"

#include <algorithm>
#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/scene.hpp"

namespace engine {
namespace {

// How tall an item is: its own box, or nothing for an item without one.
float ItemHeight(const GameObject* item) {
    const auto* rect = item->GetComponent<UIRect>();
    return rect ? rect->size.y * item->transform.localScale.y : 0;
}

}  // namespace

ScrollView* ScrollView::Build(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    auto* view = o->AddComponent<ScrollView>();
    view->size = size;
    view->content = scene.CreateObject("Content", o);
    // After the content, so it is drawn over the items.
    GameObject* bar = scene.CreateObject("Indicator", o);
    view->indicator = bar->AddComponent<UIImage>();
    view->indicator->color = Color::Rgba8(40, 34, 70, 110);
    view->indicator->cornerRadius = kIndicatorWidth / 2;
    view->indicator->pivot = {1, 0};
    view->Refresh();
    return view;
}

float ScrollView::MaxOffset() const {
    return std::max(0.0f, contentHeight - size.y);
}

void ScrollView::SetOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, MaxOffset());
    Refresh();
}

void ScrollView::Reveal(GameObject* item) {
    if (!item || item->parent() != content) return;
    const float half = ItemHeight(item) / 2;
    const float top = item->transform.localPosition.y - half;
    const float bottom = item->transform.localPosition.y + half;
    if (top < offset_)
        SetOffset(top);
    else if (bottom > offset_ + size.y)
        SetOffset(bottom - size.y);
}

void ScrollView::Refresh() {
    if (!content) return;
    // The content's origin is the list's top edge; the view's own top edge is half its height up.
    offset_ = std::clamp(offset_, 0.0f, MaxOffset());
    content->transform.localPosition = {0, -size.y / 2 - offset_, 0};
    constexpr float kSlack = 0.5f;  // rounding must not hide an item that just fits
    for (GameObject* item : content->children()) {
        const float half = ItemHeight(item) / 2;
        const float y = item->transform.localPosition.y - offset_;
        item->SetActive(y - half >= -kSlack && y + half <= size.y + kSlack);
    }
    PlaceIndicator();
}

void ScrollView::PlaceIndicator() {
    if (!indicator) return;
    const float max = MaxOffset();
    indicator->gameObject()->SetActive(max > 0);
    if (max <= 0) return;
    // The bar is to the view what the view is to the list, and travels the view's height as the
    // list does its own.
    const float length = std::clamp(size.y * size.y / contentHeight, kIndicatorMinLength, size.y);
    const float top = (size.y - length) * offset_ / max;
    indicator->size = {kIndicatorWidth, length};
    indicator->transform().localPosition = {size.x / 2, -size.y / 2 + top, 0};
}

void ScrollView::Update() {
    const Input& in = engine().input();
    if (in.wheel() != 0 && CanvasRect().Contains(in.wheelAt())) SetOffset(offset_ - in.wheel() * wheelStep);
}

void ScrollView::OnPointerDown(const PointerEvent& e) {
    dragStartY_ = e.screen.y;
    dragStartOffset_ = offset_;
}

bool ScrollView::TakeOverDrag(const PointerEvent& press) {
    // The list moves from where the finger first went down, so the threshold's pixels count too.
    OnPointerDown(press);
    return true;
}

void ScrollView::OnPointerDrag(const PointerEvent& e) {
    // The list moves with the finger, whatever size the panel is drawn at.
    const float scale = std::max(0.01f, CanvasRect().h / std::max(1.0f, size.y));
    SetOffset(dragStartOffset_ - (e.screen.y - dragStartY_) / scale);
}

}  // namespace engine
