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
    Canvas* canvas() const;
};

class UIImage : public UIRect {
  public:
    std::shared_ptr<const Sprite> sprite;  // none: a plain box in `color`
    Color color = Color::White();
    bool preserveAspect = false;
    float cornerRadius = 0;  // a plain box gets rounded corners of this many pixels
    float slice = 0;         // nine-slice: this many pixels of the sprite at each edge keep their size
};

enum class TextAlign { Left, Center, Right };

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
    // The width the text wants at its font size, as the renderer measures it, bold and outline
    // included.
    float PreferredWidth() const;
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
