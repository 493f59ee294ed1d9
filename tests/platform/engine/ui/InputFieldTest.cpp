/*
 * Types into an input field through scripted text and keys and checks the filtered text, the text
 * on show and the callbacks. The fixture puts the field on an image with a label child and
 * collects value changes in changes_ and finished edits in ended_. Type focuses the field when
 * needed, queues text for the next frame and runs it. Focus is needed for typing, and Return or
 * losing the selection ends the edit.
 */
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "tests/platform/engine/ui/InterfaceTest.h"

using namespace engine;

namespace {

class InterfaceInputFieldTest : public testing_support::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        SceneObject* o = MakeImage(canvas->sceneObject(), "Field", {0, 0}, {300, 40})->sceneObject();
        field_ = o->AddComponent<InputField>();
        label_ = SceneObject::Create("Label", &o->transform())->AddComponent<Text>();
        // The label lies over the field, so it must not catch the taps meant for the image below
        // it.
        label_->raycastTarget = false;
        field_->textComponent = label_;
        field_->onValueChanged.Add(this, [this](const std::string& t) { changes_.push_back(t); });
        field_->onEndEdit.Add(this, [this](const std::string& t) { ended_.push_back(t); });
    }

    // Focuses the field with a tap, then types `text` in one frame.
    void Type(const std::string& text) {
        if (!field_->isFocused()) Tap(Centre());
        // frame() is read after the tap, because the tap runs frames itself and an earlier number
        // would already be past.
        script_.Text(frame() + 1, text);
        Step();
    }

    InputField* field_ = nullptr;
    Text* label_ = nullptr;
    std::vector<std::string> changes_;
    std::vector<std::string> ended_;
};

TEST_F(InterfaceInputFieldTest, ContentTypesFilterWhatIsTyped) {
    struct Case {
        InputContentType type;
        std::string typed, expected;
    };
    const Case cases[] = {
        {InputContentType::Standard, "Hi there, 42!", "Hi there, 42!"},
        {InputContentType::EmailAddress, "someone.else+tag@example.org", "someone.else+tag@example.org"},
        {InputContentType::EmailAddress, "a@b@c..d e", "a@bc.de"},
        {InputContentType::Password, "s3cr\xc3\xa9t!", "s3cr\xc3\xa9t!"},
        {InputContentType::IntegerNumber, "-12a3.4-", "-1234"},
    };
    for (const Case& c : cases) {
        // Clears the result of the previous case, since typing adds to the text that is there.
        field_->SetTextWithoutNotify("");
        field_->SetContentType(c.type);
        Type(c.typed);
        EXPECT_EQ(field_->text(), c.expected) << c.typed;
    }
}

TEST_F(InterfaceInputFieldTest, PasswordReportsItsTextButIsMarkedForHiddenDisplay) {
    field_->SetContentType(InputContentType::Password);
    Type("s3cr\xc3\xa9t");
    EXPECT_EQ(field_->text(), "s3cr\xc3\xa9t");
    EXPECT_EQ(field_->inputType(), InputType::Password);
    // The text is 7 bytes but 6 characters, and the mask has one star for each character.
    EXPECT_EQ(field_->displayText(), "******");
    EXPECT_EQ(label_->text, "******");
    field_->SetContentType(InputContentType::Standard);
    EXPECT_EQ(field_->inputType(), InputType::Standard);
    // The mask affects the display alone, so changing the type brings the stored text back to the
    // label.
    EXPECT_EQ(label_->text, "s3cr\xc3\xa9t");
}

TEST_F(InterfaceInputFieldTest, CharacterLimitCountsCharactersForTypedAndSetText) {
    field_->SetCharacterLimit(4);
    // The limit of 4 keeps "ab" and both accented letters, which take 6 bytes. Counting bytes
    // would cut the text after the first accented letter.
    Type("ab\xc3\xa9\xc3\xa9xyz");
    EXPECT_EQ(field_->text(), "ab\xc3\xa9\xc3\xa9");
    field_->SetText("123456");
    EXPECT_EQ(field_->text(), "1234");
}

TEST_F(InterfaceInputFieldTest, TypingRaisesValueChangedAndReturnEndsTheEdit) {
    Type("ab");
    script_.Key(frame() + 1, KeyCode::Backspace);
    Step();
    Step();
    // Two frames have run since the key was queued, yet one press must delete just one character.
    EXPECT_EQ(changes_, (std::vector<std::string>{"ab", "a"}));
    EXPECT_TRUE(ended_.empty());
    script_.Key(frame() + 1, KeyCode::Return);
    Step();
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ(ended_, (std::vector<std::string>{"a"}));
    script_.Text(frame() + 1, "zz");  // not focused: ignored
    Step();
    EXPECT_EQ(field_->text(), "a");
}

TEST_F(InterfaceInputFieldTest, LosingTheSelectionEndsTheEdit) {
    Type("hello");
    // Tapping empty space takes the selection away, which must report the edit through the same
    // callback as Return.
    Tap({5, 5});
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ(ended_, (std::vector<std::string>{"hello"}));
}

}  // namespace
