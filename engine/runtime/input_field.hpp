#pragma once
#include <string>

#include "engine/runtime/signal.hpp"
#include "engine/runtime/ui.hpp"

namespace engine {

struct PointerEvent;

// A one-line text field: a tap focuses it (the caret goes to the end), the keyboard types at the
// caret, Backspace and Delete remove the character before or after it, Left, Right, Home and End
// move it. What it accepts depends on `contentType`; a refused character is simply not typed.
// The field draws its text in `textComponent` and, while focused, a blinking `caret`.
class InputField : public UIImage {
  public:
    enum class ContentType {
        Standard,       // any printable text
        IntegerNumber,  // digits, and one minus sign at the very start
    };

    InputField() { raycastTarget = true; }

    UIText* textComponent = nullptr;
    UIImage* caret = nullptr;       // optional
    UIText* placeholder = nullptr;  // optional: shown while the field is empty, a hint of what goes in
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // in characters; 0 for none
    // Raised after every change of the text by typing or SetText, with the new text in text().
    Signal<> onValueChanged;

    const std::string& text() const { return text_; }
    // Replaces the text (the caret goes to its end) and tells onValueChanged when it changed.
    void SetText(const std::string& value);
    // The same, for a change the owner makes while handling onValueChanged: nobody is told.
    void SetTextWithoutNotify(const std::string& value);
    // The caret, in bytes from the start of the text (always on a character's first byte).
    size_t caretPosition() const { return caret_; }

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(const PointerEvent& e) override;
    void Update() override;
    void OnDisable() override;

  private:
    bool Accepts(const std::string& character) const;
    void Insert(const std::string& typed);
    void Erase(bool before);
    void MoveCaret(int by);
    void Changed();
    void Refresh();

    std::string text_;
    size_t caret_ = 0;
    float blink_ = 0;  // seconds since the caret last moved
};

}  // namespace engine
