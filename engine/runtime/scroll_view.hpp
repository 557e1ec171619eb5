#pragma once
#include "engine/runtime/input.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"

namespace engine {

// A window onto a list taller than itself. Its `content` object holds the list's items, laid out
// from the view's top edge downwards; the view shifts them by its offset and shows only the items
// that lie wholly inside it, so nothing is drawn across its edges. The list follows a drag (mouse
// or finger), whether it starts on the view's free ground or on one of its items' buttons (the
// button then does not click), and the mouse wheel while the pointer is over it. A thin bar at its
// right edge shows which part of the list is in view, while the list is taller than the view.
class ScrollView : public UIRect {
  public:
    ScrollView() { raycastTarget = true; }

    GameObject* content = nullptr;  // the items' parent; made by Build
    float contentHeight = 0;        // the list's full height, pixels
    float wheelStep = 80;           // pixels per wheel notch
    UIImage* indicator = nullptr;   // the bar at the right edge; made by Build

    static constexpr float kIndicatorWidth = 8;
    static constexpr float kIndicatorMinLength = 24;  // a long list's bar stays easy to see

    // A view of `size` on `parent` at `at` (canvas pixels from the parent's centre).
    static ScrollView* Build(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size);

    float offset() const { return offset_; }
    float MaxOffset() const;
    // Clamped to [0, MaxOffset]; the items' positions and visibility follow at once.
    void SetOffset(float offset);
    // Scrolls the least that brings `item` (a child of the content) wholly into view.
    void Reveal(GameObject* item);
    // Lays the items out again for the current offset (after items were added or moved).
    void Refresh();

    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    // A flick whose press, moves and release all came in one frame moves the list too.
    void OnPointerUp(const PointerEvent& e) override { OnPointerDrag(e); }
    bool TakeOverDrag(const PointerEvent& press) override;

  private:
    void PlaceIndicator();

    float offset_ = 0;
    float dragStartY_ = 0;
    float dragStartOffset_ = 0;
};

}  // namespace engine
