#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/signal.hpp"

namespace engine {

struct PointerEvent;

// The root of an interface layer, drawn over the world in logical pixels (1280 x 720, y down from
// the top-left). Canvases with higher sorting orders draw, and take the pointer, first.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
};

// An interface element: a box of `size` pixels around its object's position (canvas pixels).
class UIRect : public Component {
  public:
    Vec2 size{100, 40};
    Vec2 pivot{0.5f, 0.5f};
    bool raycastTarget = false;  // takes pointer presses
    Rect CanvasRect() const;     // the box in canvas pixels, scale included
    // Takes presses now: a raycast target, enabled, and in no group that lets the pointer through.
    bool TakesPointer() const;
    Canvas* canvas() const;
};

// What a whole subtree of the interface shares: an opacity that multiplies through everything
// drawn in it (its own colours stay as they are), and a switch that lets the pointer through all
// of it, so that presses reach what lies beneath. A panel fades and stops taking taps this way.
class UIGroup : public Component {
  public:
    float alpha = 1;
    bool letsPointerThrough = false;
};

// The opacity everything on `o` is drawn with: the product of the enabled groups' alphas on it and
// on its parents.
float GroupAlpha(const GameObject* o);
// Whether an enabled group on `o` or on one of its parents lets the pointer through.
bool PointerPassesThrough(const GameObject* o);

class UIImage : public UIRect {
  public:
    std::shared_ptr<const Sprite> sprite;  // none: a plain box in `color`
    Color color = Color::White();
    bool preserveAspect = false;
    float cornerRadius = 0;  // a plain box gets rounded corners of this many pixels
    float slice = 0;         // nine-slice: this many pixels of the sprite at each edge keep their size
};

enum class TextAlign { Left, Center, Right };

// How a label looks, as one value that a label takes whole (UIText::SetStyle).
struct TextStyle {
    float fontSize = 28;
    Color color = Color::White();
    bool bold = false;
    float outline = 0;  // pixels of outline around the glyphs, in outlineColor; 0 for none
    Color outlineColor{0, 0, 0, 1};
    TextAlign align = TextAlign::Center;
    // A text wider than its box draws smaller, never below `smallestFont`, to stay inside its frame.
    bool shrinkToFit = false;
    float smallestFont = 0;

    constexpr TextStyle Sized(float size) const {
        TextStyle s = *this;
        s.fontSize = size;
        return s;
    }
};

// Text with the tags the game uses: <sprite=N> inline icons, <size=P%>, <color=#rrggbb>, <b>.
class UIText : public UIRect {
  public:
    std::string text;
    float fontSize = 28;
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool bold = false;
    float outline = 0;  // pixels of outline around the glyphs, in outlineColor; 0 for none
    Color outlineColor{0, 0, 0, 1};
    // Shrink to fit: SetText fits the text to its box (Fit).
    bool shrinkToFit = false;
    float smallestFont = 0;

    // Takes every field of `style`; its font size is the one Fit shrinks from.
    void SetStyle(const TextStyle& style);
    // Sets the text, and fits it when the label shrinks to fit.
    void SetText(std::string value);
    // The one rule of shrinking to fit: the font size is `full` (the style's, or the size at the
    // first fit), smaller when the text would be wider than its box, its outline counted: the
    // letters shrink with the font, the outline around them does not. Never below smallestFont.
    void Fit();
    void Fit(float full);

    // The width the text wants at its font size, as the renderer measures it, bold and outline
    // included.
    float PreferredWidth() const;

  private:
    float fullFontSize_ = 0;
};

// A pressable element; clicks when pressed and released over it, or tapped (released within the
// drag threshold of the press: a button that grows or moves under the finger, as one does while
// its panel pops in, still takes the tap). A disabled button ignores the pointer and draws greyed.
class UIButton : public UIImage {
  public:
    UIButton() { raycastTarget = true; }
    Signal<> onClick;
    bool interactable = true;
    bool pressed() const { return pressed_; }
    // What a person's tap does: nothing on a disabled button, otherwise the click.
    void Click();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel() override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
    Vec2 pressAt_;
};

}  // namespace engine
