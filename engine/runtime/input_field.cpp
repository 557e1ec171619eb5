/*
 * Holds a text field's string and caret and applies the frame's typing to them while Input names
 * its object as focused. Edits by Insert and Erase end in Changed, which updates the display
 * through Refresh and then tells the listeners. caret_ is a byte offset into text_ that must stay
 * at the start of a character or at the end, so steps and deletions go by whole UTF-8 characters.
 */
#include "engine/runtime/input_field.hpp"

#include <cmath>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/utf8.hpp"

namespace engine {
namespace {

constexpr float kBlinkPeriod = 1.06f;  // the caret shows for the first half of each period

}  // namespace

void InputField::SetText(const std::string& value) {
    // Compared first, since the next call overwrites text_. Setting an equal text still moves the
    // caret to the end but tells nobody.
    const bool changed = value != text_;
    SetTextWithoutNotify(value);
    if (changed) onValueChanged.Emit();
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_ = value;
    // The old offset could lie past the new text or inside one of its characters.
    caret_ = text_.size();
    Refresh();
}

bool InputField::isFocused() const {
    GameObject* self = gameObject();
    // Without the null check, a field with no object would count as focused whenever nothing is.
    return self && engine().input().focused() == self;
}

void InputField::ActivateInputField() {
    engine().input().SetFocus(gameObject());
    caret_ = text_.size();
    blink_ = 0;
    Refresh();
}

void InputField::DeactivateInputField() {
    // Only its own focus is given up, so hiding one field does not take the keyboard from another.
    if (isFocused()) engine().input().SetFocus(nullptr);
    Refresh();
}

void InputField::OnPointerDown(const PointerEvent&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    // A hidden field must not go on taking the keyboard.
    DeactivateInputField();
}

bool InputField::Accepts(const std::string& character) const {
    if (characterLimit > 0 && utf8::Count(text_) >= static_cast<size_t>(characterLimit)) return false;
    const unsigned char first = static_cast<unsigned char>(character[0]);
    if (first < 0x20 || first == 0x7F) return false;  // control characters never go into a field
    if (contentType == ContentType::Standard) return true;
    if (character.size() != 1) return false;
    // Nothing may go before a leading minus: with "-5" and the caret at 0, typing 3 is refused, as
    // it would give "3-5".
    if (first >= '0' && first <= '9') return caret_ > 0 || text_.empty() || text_[0] != '-';
    return first == '-' && caret_ == 0 && (text_.empty() || text_[0] != '-');
}

void InputField::Insert(const std::string& typed) {
    bool changed = false;
    for (size_t i = 0; i < typed.size();) {
        // Bytes that are not UTF-8 go in as U+FFFD, so the field's text stays UTF-8.
        const utf8::CodePoint c = utf8::Decode(typed, i);
        std::string character;
        if (c.valid) {
            character = typed.substr(i, c.length);
        } else {
            utf8::Append(character, c.value);
        }
        // The loop needs a length of at least 1 for bad bytes too, or it would never end.
        i += c.length;
        // Each character is judged against the text with the earlier ones already in. With a limit
        // of 5 and "abc" in the field, typing "xyz" gives "abcxy", and listeners hear of one
        // change.
        if (!Accepts(character)) continue;
        text_.insert(caret_, character);
        caret_ += character.size();
        changed = true;
    }
    if (changed) Changed();
}

void InputField::Erase(bool before) {
    if (before) {
        // At the edge of the text nothing is erased and no change is announced.
        if (caret_ == 0) return;
        const size_t start = utf8::PreviousStart(text_, caret_);
        text_.erase(start, caret_ - start);
        caret_ = start;
    } else {
        if (caret_ >= text_.size()) return;
        text_.erase(caret_, utf8::Decode(text_, caret_).length);
    }
    Changed();
}

void InputField::MoveCaret(int by) {
    if (by < 0 && caret_ > 0) {
        caret_ = utf8::PreviousStart(text_, caret_);
    } else if (by > 0 && caret_ < text_.size()) {
        caret_ += utf8::Decode(text_, caret_).length;
    }
    blink_ = 0;
}

void InputField::Changed() {
    blink_ = 0;
    // The display is brought up to date before the listeners run, as one of them may set the text
    // again or close the field.
    Refresh();
    onValueChanged.Emit();
}

void InputField::Update() {
    if (!isFocused()) {
        // A press elsewhere takes the focus away inside Input without calling this field, so the
        // caret is hidden here.
        if (caret && caret->enabled()) caret->SetEnabled(false);
        return;
    }
    Input& input = engine().input();
    if (!input.textTyped().empty()) Insert(input.textTyped());
    // A receiver of onValueChanged may have closed the field's panel.
    if (!isFocused()) return;
    // Keys act after the typed text: "ab" and a Backspace in the same frame leave "a".
    if (input.GetKeyDown(Key::Backspace)) Erase(true);
    if (input.GetKeyDown(Key::Delete)) Erase(false);
    if (input.GetKeyDown(Key::Left)) MoveCaret(-1);
    if (input.GetKeyDown(Key::Right)) MoveCaret(+1);
    if (input.GetKeyDown(Key::Home)) caret_ = 0, blink_ = 0;
    if (input.GetKeyDown(Key::End)) caret_ = text_.size(), blink_ = 0;
    blink_ += static_cast<float>(engine().clock().deltaTime);
    Refresh();
}

void InputField::Refresh() {
    if (textComponent) textComponent->text = text_;
    if (placeholder && placeholder->enabled() != text_.empty()) placeholder->SetEnabled(text_.empty());
    if (!caret) return;
    const bool focused = gameObject() && isFocused();
    // The caret shows while the remainder is below 0.53: a blink_ of 0.6 hides it, and 1.2 leaves
    // 0.14 and shows it.
    caret->SetEnabled(focused && std::fmod(blink_, kBlinkPeriod) < kBlinkPeriod / 2);
    if (!textComponent || !focused) return;
    // The caret stands right after the text before it, as the text box lays it out.
    const TextMeasurer& measurer = engine().renderer().textMeasurer();
    const float before = measurer.Measure(text_.substr(0, caret_), textComponent->fontSize).x;
    const float whole = measurer.Measure(text_, textComponent->fontSize).x;
    const Vec3 at = textComponent->transform().localPosition.get();
    const float width = textComponent->size.x;
    // For a box 200 wide at x 100 and a text 60 wide, the text starts at 0 when left-aligned, 70
    // when centred and 140 when right-aligned; a caret after the first 25 then stands at 25, 95 or
    // 165.
    float left = at.x - width / 2;
    if (textComponent->align == TextAlign::Center) left = at.x - whole / 2;
    if (textComponent->align == TextAlign::Right) left = at.x + width / 2 - whole;
    const Vec3 want{left + before, at.y, at.z};
    // Written only when it differs, so a resting caret does not touch its transform every frame.
    if (!(caret->transform().localPosition == want)) caret->transform().localPosition = want;
}

}  // namespace engine
