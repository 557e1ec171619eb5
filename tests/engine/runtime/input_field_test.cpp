/*
 * Drives a text field the way a player would: taps, typed text and keys go into the engine's input
 * queue, frames run, and then the field's text, caret, hint and focus are read back. The fixture
 * builds one field and one button on a canvas and collects in `changes` what the field holds each
 * time it signals a change. Each test must give the field the focus first, by a tap or
 * ActivateInputField, since text typed without it is dropped. A parameterised suite types the same
 * strings into an integer field and a plain one to compare what each keeps.
 */
#include "engine/runtime/input_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A field in the middle of the screen, its text and caret beside it, and a button elsewhere.
class InputFieldTest : public EngineTest {
  protected:
    // Text, caret and hint are children of the field's object, so their local positions count from
    // its centre. The constructor runs no frame, so the parts are all connected before the field's
    // first one.
    InputFieldTest() {
        GameObject* canvas = scene().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        GameObject* box = scene().CreateObject("field", canvas);
        box->transform.localPosition = {640, 360, 0};
        field = box->AddComponent<InputField>();
        field->size = {300, 60};
        field->textComponent = scene().CreateObject("Text", box)->AddComponent<UIText>();
        field->textComponent->size = {280, 60};
        field->textComponent->align = TextAlign::Left;
        field->caret = scene().CreateObject("Caret", box)->AddComponent<UIImage>();
        field->caret->size = {3, 40};
        field->placeholder = scene().CreateObject("Hint", box)->AddComponent<UIText>();
        GameObject* other = scene().CreateObject("other", canvas);
        other->transform.localPosition = {100, 100, 0};
        button = other->AddComponent<UIButton>();
        button->size = {100, 60};
        // The handler reads the text back from the field, so `changes` also shows that the new
        // text is already in place when the signal comes.
        field->onValueChanged.Connect(field, [this] { changes.push_back(field->text()); });
    }

    void Type(const std::string& text) {
        engine.input().QueueText(text);
        Frames(1);
    }
    // Each press gets a frame of its own, so a repeated key counts as separate presses and not as
    // one within a single frame.
    void Press(Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            engine.input().QueueKeyDown(key);
            Frames(1);
        }
    }

    InputField* field = nullptr;
    UIButton* button = nullptr;
    std::vector<std::string> changes;
};

TEST_F(InputFieldTest, TypesOnlyWhileFocusedAndATapElsewhereTakesTheFocus) {
    Type("12");
    EXPECT_EQ(field->text(), "");

    testing_support::TapOn(engine, *field);
    EXPECT_TRUE(field->isFocused());
    // Gives "12" and not "1212": what was typed before the focus came is lost, not kept for later.
    Type("12");
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(field->textComponent->text, "12");
    EXPECT_FALSE(field->placeholder->enabled());
    // One entry for two letters: text that arrives together makes one change.
    EXPECT_EQ(changes, (std::vector<std::string>{"12"}));

    testing_support::TapOn(engine, *button);
    EXPECT_FALSE(field->isFocused());
    Type("3");
    EXPECT_EQ(field->text(), "12");

    // Hidden, it gives the keyboard back.
    field->ActivateInputField();
    field->gameObject()->SetActive(false);
    EXPECT_EQ(engine.input().focused(), nullptr);
}

TEST_F(InputFieldTest, CaretMovesAndEditsWhereItStands) {
    field->ActivateInputField();
    Type("1234");
    // From the end of "1234" the caret goes from 4 to 2, so the 9 lands between 2 and 3. Backspace
    // then takes the 9 before the caret, and Delete takes the 3 after it.
    Press(Key::Left, 2);
    EXPECT_EQ(field->caretPosition(), 2u);
    Type("9");
    EXPECT_EQ(field->text(), "12934");
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "1234");
    Press(Key::Delete);
    EXPECT_EQ(field->text(), "124");
    Press(Key::Home);
    Press(Key::Backspace);  // nothing before the caret
    EXPECT_EQ(field->text(), "124");
    Press(Key::End);
    Press(Key::Right);  // nothing after it
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "12");
    Press(Key::Backspace, 2);
    EXPECT_TRUE(field->placeholder->enabled());  // the hint is back once the field is empty
    Type("12");
    EXPECT_EQ(changes.back(), "12");

    // The caret stands after the text before it, and further right the more there is.
    const float atEnd = field->caret->transform().localPosition.x;
    Press(Key::Left);
    EXPECT_LT(field->caret->transform().localPosition.x, atEnd);
    // The text is 280 wide, left-aligned and centred on the field, so it begins at -140. With "12"
    // before it the caret must stand right of that edge.
    EXPECT_GT(atEnd, -140.0f);
}

TEST_F(InputFieldTest, CaretBlinksOnlyWhileFocused) {
    field->ActivateInputField();
    Frames(2);
    EXPECT_TRUE(field->caret->enabled());
    Seconds(0.6);
    EXPECT_FALSE(field->caret->enabled());
    // The caret is dark at this point of its blink, so only the typing can have lit it within this
    // one frame.
    Type("1");  // typing shows it again at once
    EXPECT_TRUE(field->caret->enabled());
    testing_support::TapOn(engine, *button);
    Seconds(1.2);
    EXPECT_FALSE(field->caret->enabled());
}

struct Typed {
    std::string typed;
    std::string integer;   // what an integer field keeps
    std::string standard;  // what a text field keeps
};

class InputFieldContentTest : public InputFieldTest, public ::testing::WithParamInterface<Typed> {};

// Both halves use the same focused field, so a content type set while editing must hold for the
// very next letter. The text is emptied in between, or the second half would add to the first.
TEST_P(InputFieldContentTest, KeepsWhatItsContentAccepts) {
    field->ActivateInputField();
    field->contentType = InputField::ContentType::IntegerNumber;
    Type(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().integer);

    field->SetTextWithoutNotify("");
    field->contentType = InputField::ContentType::Standard;
    Type(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().standard);
}

// Letters are judged one at a time, not the string as a whole: "1.5e3" loses the point and the e
// and leaves 153, and in "--5" the second minus is refused while the 5 still goes in. Control
// characters are dropped by both kinds of field. In the last case \xff and the cut-off pair
// \xe2\x82 become one U+FFFD each. Its "2" is a literal of its own because a hex escape would
// otherwise take the digit in as part of itself.
INSTANTIATE_TEST_SUITE_P(Cases, InputFieldContentTest,
                         ::testing::Values(Typed{"-5", "-5", "-5"}, Typed{"5-", "5", "5-"},
                                           Typed{"--5", "-5", "--5"}, Typed{"1a2 b3", "123", "1a2 b3"},
                                           Typed{"1.5e3", "153", "1.5e3"}, Typed{"\t\n7\x7f", "7", "7"},
                                           Typed{"x\xc3\xa9y", "", "x\xc3\xa9y"},
                                           // bytes that are not UTF-8 go in as U+FFFD
                                           Typed{"1\xff\xe2\x82"
                                                 "2",
                                                 "12",
                                                 "1\xef\xbf\xbd\xef\xbf\xbd"
                                                 "2"}));

TEST_F(InputFieldTest, AMinusOnlyAtTheStartAndOnlyOnce) {
    field->contentType = InputField::ContentType::IntegerNumber;
    field->ActivateInputField();
    Type("42");
    Press(Key::Home);
    Type("-");
    EXPECT_EQ(field->text(), "-42");
    Type("-");  // a second one, after the first: refused
    EXPECT_EQ(field->text(), "-42");
    Press(Key::Home);
    // The 7 is refused at position 0, so the caret stays there and the minus is tried in front of
    // the one already present.
    Type("7-");  // before the minus: refused, and so is a minus there
    EXPECT_EQ(field->text(), "-42");
    Press(Key::Right);
    Type("7");
    EXPECT_EQ(field->text(), "-742");
}

TEST_F(InputFieldTest, CharacterLimitAndUtf8Editing) {
    field->characterLimit = 3;
    field->ActivateInputField();
    // The limit counts letters, not bytes: a, the two-byte letter and z fill the three places with
    // four bytes, and the "!" is left out.
    Type("a\xc3\xa9z!");
    EXPECT_EQ(field->text(), "a\xc3\xa9z");
    Press(Key::Left);
    Press(Key::Backspace);  // the whole two-byte letter goes
    EXPECT_EQ(field->text(), "az");
    EXPECT_EQ(field->caretPosition(), 1u);

    // SetText tells when the text changes, SetTextWithoutNotify never.
    changes.clear();
    // The field already holds "az", so this is no change and gives no signal. "q" goes in
    // silently, and only "r" is reported.
    field->SetText("az");
    field->SetTextWithoutNotify("q");
    field->SetText("r");
    EXPECT_EQ(changes, (std::vector<std::string>{"r"}));
    EXPECT_EQ(field->caretPosition(), 1u);
}

}  // namespace
