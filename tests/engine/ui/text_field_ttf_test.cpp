/*
 * Checks the text field that draws itself through a label: placeholder, masking, character
 * counting and the delegate's power to take changes over. The field is never added to the scene,
 * because attachWithIME and the shared ImeDispatcher are enough to feed it. A recording delegate
 * notes each question in order, and its flags decide the answers, so a test can compare the
 * dialogue with the resulting string.
 */
#include "engine/ui/text_field_ttf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "support/director_fixture.h"

namespace {

using eng::ImeDispatcher;
using eng::TextFieldTTF;

// Records every question; takes over what it is told to.
class RecordingDelegate : public eng::TextFieldDelegate {
  public:
    // For inserts and deletes, true means the delegate has dealt with the change and the field
    // leaves its string as it was.
    bool takeInserts = false;
    bool takeDeletes = false;
    bool refuseAttach = false;
    std::vector<std::string> heard;

    // Answering true makes attachWithIME return false. The question is recorded either way.
    bool onTextFieldAttachWithIME(TextFieldTTF*) override {
        heard.push_back("attach");
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(TextFieldTTF*) override {
        heard.push_back("detach");
        return false;
    }
    bool onTextFieldInsertText(TextFieldTTF*, const char* text, std::size_t length) override {
        // Built from pointer and length, so the record holds just the characters in question and
        // needs no terminator.
        heard.push_back("insert " + std::string(text, length));
        return takeInserts;
    }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const char* text, std::size_t length) override {
        heard.push_back("delete " + std::string(text, length));
        return takeDeletes;
    }
};

class TextFieldTTFTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        field = TextFieldTTF::textFieldWithPlaceHolder("Your name", "Arial", 24);
        ASSERT_NE(field, nullptr);
        field->setDelegate(&delegate);
    }
    static void type(const std::string& text) {
        ImeDispatcher::instance().dispatchInsertText(text);
    }
    static void deleteBackward() { ImeDispatcher::instance().dispatchDeleteBackward(); }

    TextFieldTTF* field = nullptr;
    RecordingDelegate delegate;
};

TEST_F(TextFieldTTFTest, ShowsThePlaceholderUntilTextIsEntered) {
    // One label shows placeholder, entered text and mask in turn, so this pointer serves for the
    // whole test.
    const eng::Label* label = field->getLabel();
    EXPECT_EQ(label->getString(), "Your name");
    EXPECT_EQ(label->getTextColor(), field->getPlaceHolderColor());
    EXPECT_EQ(field->getContentSize(), label->getContentSize());

    ASSERT_TRUE(field->attachWithIME());
    type("Bo");
    EXPECT_EQ(field->getString(), "Bo");
    EXPECT_EQ(label->getString(), "Bo");
    EXPECT_EQ(label->getTextColor(), field->getTextColor());
    field->setSecureTextEntry(true);
    EXPECT_EQ(label->getString(), "**");
    deleteBackward();
    deleteBackward();
    // Secure entry is still on here: the mask covers entered text but not the placeholder.
    EXPECT_EQ(label->getString(), "Your name");
}

TEST_F(TextFieldTTFTest, DeletesWholeUtf8Characters) {
    field->attachWithIME();
    type("a\xC3\xA9\xE4\xB8\xAD");  // a, é, 中
    // The characters are one, two and three bytes long, so six bytes count as 3.
    EXPECT_EQ(field->getCharCount(), 3u);
    deleteBackward();
    EXPECT_EQ(field->getString(), "a\xC3\xA9");
    deleteBackward();
    EXPECT_EQ(field->getString(), "a");
    EXPECT_EQ(delegate.heard.back(), "delete \xC3\xA9");
}

TEST_F(TextFieldTTFTest, MaxLengthCountsCharacters) {
    field->setMaxLength(4);
    field->attachWithIME();
    type("ab");
    // Two of the four places are taken, so the first two characters go in and the third is
    // dropped. The insertion is cut to fit, not refused as a whole.
    type("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97");  // three CJK characters
    EXPECT_EQ(field->getString(), "ab\xE4\xB8\xAD\xE6\x96\x87");
    type("c");
    EXPECT_EQ(field->getCharCount(), 4u);
}

TEST_F(TextFieldTTFTest, AReturnEndsTheInput) {
    field->attachWithIME();
    // The part before the return is kept, the return detaches the field, and the rest is thrown
    // away.
    type("ok\nlost");
    EXPECT_EQ(field->getString(), "ok");
    EXPECT_FALSE(field->isAttachedWithIME());
}

TEST_F(TextFieldTTFTest, TheDelegateMayTakeChangesOver) {
    delegate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    delegate.refuseAttach = false;
    ASSERT_TRUE(field->attachWithIME());

    delegate.takeInserts = true;
    // The delegate is given the whole text, return included. Since it takes the insertion over,
    // nothing is stored and the return does not detach the field.
    type("x\ny");
    EXPECT_EQ(field->getString(), "");
    EXPECT_TRUE(field->isAttachedWithIME());
    delegate.takeInserts = false;
    type("z");
    delegate.takeDeletes = true;
    deleteBackward();
    EXPECT_EQ(field->getString(), "z");
    // "attach" stands twice because the refused attempt was asked about too.
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"attach", "attach", "insert x\ny",
                                                        "insert z", "delete z"}));
    // Nothing to delete: the delegate is not asked.
    field->setString("");
    deleteBackward();
    EXPECT_EQ(delegate.heard.back(), "delete z");
    field->detachWithIME();
}

}  // namespace
