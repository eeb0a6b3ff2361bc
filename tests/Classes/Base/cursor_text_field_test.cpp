/*
 * Taps, touches and text sent through the input dispatcher drive a single text field, and the
 * tests read back what it stores, what it shows and where its cursor stands. Set-up puts the field
 * under a holder node in the running scene, and the typing tests call openIME first to attach it.
 * Stored text and shown string are checked apart, because a narrow field shows only the end of
 * what it holds.
 */
#include "Base/CursorTextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/ime.h"
#include "support/director_fixture.h"

namespace {

class CursorTextFieldTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        holder_ = eng::Node::create();
        scene()->addChild(holder_);
        // The holder is passed in because the cursor becomes its child, beside the field and not
        // under it; field and cursor positions can therefore be compared directly.
        field_ = CursorTextField::textFieldWithPlaceHolder(holder_, "name", "Arial", 30);
        ASSERT_NE(field_, nullptr);
        holder_->addChild(field_);
        field_->setPosition(eng::Vec2(kFieldX, kFieldY));
        stepFrame();
    }

    void type(const std::string& text) { eng::ImeDispatcher::instance().dispatchInsertText(text); }
    std::vector<int> lengths() const {
        std::vector<int> result;
        for (int i = 0; i < field_->getCharacterCount(); ++i)
            result.push_back(field_->getCharacterLength(i));
        return result;
    }

    static constexpr float kFieldX = 100;
    static constexpr float kFieldY = 500;
    // The tap area is expected to reach 50 units right of the field's position, but not 50 units
    // left of it.
    const eng::Vec2 inside_{kFieldX + 50, kFieldY};
    const eng::Vec2 outside_{kFieldX - 50, kFieldY};
    eng::Node* holder_ = nullptr;
    CursorTextField* field_ = nullptr;
};

TEST_F(CursorTextFieldTest, TapInsideAttachesAndShowsTheCursorTapOutsideDetaches) {
    EXPECT_EQ(field_->getCursor()->getParent(), holder_);
    EXPECT_FALSE(field_->getCursor()->isVisible());
    tap(inside_);
    EXPECT_TRUE(field_->isAttachedWithIME());
    EXPECT_TRUE(field_->getCursor()->isVisible());
    tap(outside_);
    EXPECT_FALSE(field_->isAttachedWithIME());
    EXPECT_FALSE(field_->getCursor()->isVisible());
}

TEST_F(CursorTextFieldTest, TouchThatMovesIsADragNotATap) {
    struct Case {
        eng::Vec2 end;
        bool opens;
    };
    const Case cases[] = {{inside_ + eng::Vec2(0.3f, 0), true},
                          {inside_ + eng::Vec2(0, -1), false},
                          {inside_ + eng::Vec2(1, 0), false}};
    for (const Case& c : cases) {
        // The first case leaves the field attached; without closing it, the second would read true
        // although its own touch opened nothing.
        field_->closeIME();
        touchDown(0, inside_);
        touchMove(0, c.end);
        touchUp(0);
        EXPECT_EQ(field_->isAttachedWithIME(), c.opens) << c.end.x << ", " << c.end.y;
    }
}

TEST_F(CursorTextFieldTest, RecordsByteLengthsOfOneToFourByteCharacters) {
    // All the text typed here comes to 2 + 3 + 1 + 2 = 8 UTF-16 units, so a limit of 20 keeps
    // truncation out of the test.
    field_->setInputMaxLength(20);
    field_->openIME();
    type("ab\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97");  // "ab" and three CJK characters
    EXPECT_EQ(field_->getInputText().size(), 11u);
    EXPECT_EQ(lengths(), (std::vector<int>{1, 1, 3, 3, 3}));
    type("\xC3\xA9\xF0\x9F\x98\x80");  // a two-byte and a four-byte character
    EXPECT_EQ(lengths(), (std::vector<int>{1, 1, 3, 3, 3, 2, 4}));
    EXPECT_EQ(field_->getString(), field_->getInputText());
}

TEST_F(CursorTextFieldTest, MaximumLengthCountsUtf16Units) {
    field_->openIME();
    type("abcdefgh");
    // No limit was set, so the default of eight is already full and the ninth letter is refused.
    type("i");
    EXPECT_EQ(field_->getInputText(), "abcdefgh");

    field_->setInpuntText("");
    // Each four-byte character takes two of the eight units.
    type("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(field_->getCharacterCount(), 4);
    EXPECT_EQ(field_->getInputText().size(), 16u);
}

TEST_F(CursorTextFieldTest, MaximumLengthIsClampedToTheLengthTable) {
    field_->setInputMaxLength(80);
    field_->setInputWidth(100000);
    field_->openIME();
    type(std::string(60, 'x'));
    EXPECT_EQ(field_->getCharacterCount(), CursorTextField::kMaxCharacters);
    EXPECT_EQ(field_->getInputText(), std::string(CursorTextField::kMaxCharacters, 'x'));
}

TEST_F(CursorTextFieldTest, LineBreakIsDroppedAndTheRestTaken) {
    field_->openIME();
    type("a\nb");
    EXPECT_EQ(field_->getInputText(), "ab");
    EXPECT_TRUE(field_->isAttachedWithIME());
}

TEST_F(CursorTextFieldTest, StrayBytesAreDropped) {
    field_->openIME();
    // A three-byte character is cut after two bytes, and the next call begins with a byte that
    // would complete it. The result "ab" shows that no partial character is carried between calls.
    type("a\xE4\xB8");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \x80 escape.
    type(
        "\x80"
        "b");
    EXPECT_EQ(field_->getInputText(), "ab");
}

TEST_F(CursorTextFieldTest, WideTextScrollsToKeepItsEndVisible) {
    field_->setInputWidth(60);
    field_->openIME();
    type("abcdefgh");
    EXPECT_GT(field_->getScrolledCount(), 0);
    EXPECT_LE(field_->getContentSize().width, 60);
    // Each letter is one byte, so the count of scrolled characters also serves as a byte offset.
    EXPECT_EQ(field_->getString(), field_->getInputText().substr(field_->getScrolledCount()));
    EXPECT_FLOAT_EQ(field_->getCursor()->getPositionX(),
                    kFieldX + field_->getContentSize().width / 2);
}

TEST_F(CursorTextFieldTest, DeletionRemovesTheLastCharacterAndUnscrolls) {
    field_->setInputWidth(60);
    field_->openIME();
    type("abcdefgh");
    for (int i = 0; i < 6; ++i)
        eng::ImeDispatcher::instance().dispatchDeleteBackward();
    EXPECT_EQ(field_->getInputText(), "ab");
    EXPECT_EQ(field_->getScrolledCount(), 0);
    EXPECT_EQ(field_->getString(), "ab");
    eng::ImeDispatcher::instance().dispatchDeleteBackward();
    eng::ImeDispatcher::instance().dispatchDeleteBackward();
    EXPECT_EQ(field_->getInputText(), "");
    EXPECT_FLOAT_EQ(field_->getCursor()->getPositionX(), kFieldX);
}

TEST_F(CursorTextFieldTest, CursorBlinksAndFollowsTheField) {
    field_->setPosition(eng::Vec2(200, 300));
    EXPECT_EQ(field_->getCursor()->getPosition(), eng::Vec2(200, 300));
    // Nothing here opens the field, so the fade runs on a hidden cursor: nearly clear after a
    // quarter second, nearly opaque after a half.
    stepSeconds(0.25f);
    EXPECT_LT(field_->getCursor()->getOpacity(), 10);
    stepSeconds(0.25f);
    EXPECT_GT(field_->getCursor()->getOpacity(), 245);
}

}  // namespace
