/*
 * Drives a text field through taps and typed text and checks which events it reports and what size
 * it takes. Taps come from the fixture, while typing and deleting go through the one shared
 * ImeDispatcher, so a test attaches the field before it types. A listener set in SetUp appends
 * each event to a vector, which lets the tests compare order as well as content.
 */
#include "engine/ui/text_field.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ime.h"
#include "engine/ui/text_field_ttf.h"
#include "support/director_fixture.h"

namespace {

using eng::ImeDispatcher;
using eng::Vec2;
using eng::ui::TextField;
using Type = TextField::EventType;

// A field centred at (320, 500) in the running scene, with its events recorded.
class TextFieldTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        field = TextField::create("Name", "Arial", 30);
        ASSERT_NE(field, nullptr);
        field->setPosition(Vec2(320, 500));
        field->addEventListener([this](eng::Ref*, Type type) { events.push_back(type); });
        scene()->addChild(field);
    }
    // Names no field: the text goes to whatever delegate the dispatcher has attached at that
    // moment.
    static void type(const std::string& text) {
        ImeDispatcher::instance().dispatchInsertText(text);
    }

    TextField* field = nullptr;
    std::vector<Type> events;
};

TEST_F(TextFieldTest, ATouchOnItAttachesAndOneElsewhereDetaches) {
    EXPECT_TRUE(field->isTouchEnabled());
    tap(Vec2(320, 500));
    EXPECT_TRUE(field->isAttachedWithIME());
    tap(Vec2(20, 20));
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(events, (std::vector<Type>{Type::AttachWithIme, Type::DetachWithIme}));
}

TEST_F(TextFieldTest, ReportsInsertionsAndDeletionsThatHappened) {
    field->attachWithIME();
    // Three bytes but two characters. The single deletion takes both bytes of the second one and
    // leaves "h".
    type("h\xC3\xA9");
    ImeDispatcher::instance().dispatchDeleteBackward();
    EXPECT_EQ(field->getString(), "h");
    field->setString("");
    ImeDispatcher::instance().dispatchDeleteBackward();  // nothing to delete
    field->didNotSelectSelf();
    // Neither setString nor the deletion on the empty field adds an entry, so one InsertText and
    // one DeleteBackward remain between attach and detach.
    EXPECT_EQ(events, (std::vector<Type>{Type::AttachWithIme, Type::InsertText,
                                         Type::DeleteBackward, Type::DetachWithIme}));
}

TEST_F(TextFieldTest, MaxLengthAppliesOnlyWhenEnabled) {
    field->setMaxLength(3);
    field->attachWithIME();
    type("abcd");
    EXPECT_EQ(field->getString(), "abcd");

    field->setString("");
    field->setMaxLengthEnabled(true);
    // Each character takes three bytes but counts as one, so one of the three places is left and
    // only the x of "xyz" goes in.
    type("\xE4\xB8\xAD\xE6\x96\x87");  // two CJK characters
    type("xyz");
    EXPECT_EQ(field->getString(), "\xE4\xB8\xAD\xE6\x96\x87x");
    EXPECT_EQ(field->getStringLength(), 3u);
    // A full field changes nothing, so it reports nothing.
    events.clear();
    type("w");
    EXPECT_TRUE(events.empty());
}

TEST_F(TextFieldTest, FollowsItsTextUntilGivenItsOwnSize) {
    EXPECT_FALSE(field->isPasswordEnabled());
    EXPECT_EQ(field->getContentSize(), field->getAutoRenderSize());
    field->setString("A much longer name");
    EXPECT_EQ(field->getContentSize(), field->getAutoRenderSize());

    field->ignoreContentAdaptWithSize(false);
    field->setContentSize(eng::Size(400, 60));
    field->setString("Bo");
    EXPECT_EQ(field->getContentSize(), eng::Size(400, 60));
    EXPECT_LT(field->getAutoRenderSize().width, 400);
    // The fixed size is handed on to the renderer, while the auto render size still measures the
    // short text.
    EXPECT_EQ(field->getTextFieldRenderer()->getDimensions(), eng::Size(400, 60));
}

TEST_F(TextFieldTest, RemovedFieldLeavesTheInputMethod) {
    field->attachWithIME();
    field->removeFromParent();
    stepFrame();
    // Asked of the dispatcher and not of the field, which may be gone once it has left the scene.
    EXPECT_EQ(ImeDispatcher::instance().getAttachedDelegate(), nullptr);
    type("nobody");
}

}  // namespace
