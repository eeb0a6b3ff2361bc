/*
 * Opens the name window on a fresh RecordingCard, edits its field through the input method
 * dispatcher as a keyboard would, and leaves by OK, cancel or the close button. The results are
 * read from DekaronDataManager, from the names the card recorded, and from the dispatcher, which
 * must have no delegate once the window is gone. open() has to come first: it sets card and win,
 * and leaves the field attached so that type() and clear() reach it.
 */
#include "meta/UserNameLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/game/play_fixture.h"
#include "Classes/meta/user_window_card.h"
#include "GameSingletons.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/device.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/ime.h"
#include "engine/ui/text_field.h"

namespace {

// The name window on a recording card, on the shipped layouts and tables.
class UserNameLayerTest : public PlayFixture {
  protected:
    // Each call makes a new scene and card, so names starts empty. The tag 1001 is the one
    // isOpen() looks for.
    void open() {
        eng::Scene* scene = eng::Scene::create();
        runScene(scene);
        card = RecordingCard::create();
        scene->addChild(card);
        win = UserNameLayer::create();
        ASSERT_NE(win, nullptr);
        card->addChild(win, 99, 1001);
        stepSeconds(0.2f);
    }
    static DekaronDataManager& players() { return *DekaronDataManager::getInstance(); }
    eng::ui::Button* button(int tag) const {
        return dynamic_cast<eng::ui::Button*>(win->getRoot()->getChildByTag(tag));
    }
    void tapOn(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        tap(windowPoint(node, eng::Vec2(size.width / 2, size.height / 2)));
        stepSeconds(0.3f);
    }
    bool isOpen() const { return card->getChildByTag(1001) != nullptr; }
    // The text goes to whichever delegate is attached, not to win directly, so it needs a window
    // that is open with its field attached.
    static void type(const std::string& text) { eng::ImeDispatcher::instance().dispatchInsertText(text); }
    // The length is read once, before the first deletion shortens the text; "Rin" takes three
    // backspaces.
    void clear() {
        for (std::size_t i = win->getTextField()->getStringLength(); i > 0; --i)
            eng::ImeDispatcher::instance().dispatchDeleteBackward();
    }

    RecordingCard* card = nullptr;
    UserNameLayer* win = nullptr;
};

TEST_F(UserNameLayerTest, OpensWithTheStoredNameAttachedAndTheCursorAfterTheText) {
    players().setUserName("Rin");
    open();
    eng::ui::TextField* field = win->getTextField();
    EXPECT_EQ(field->getString(), "Rin");
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 16u);
    EXPECT_EQ(field->getPlaceHolder(), JsonManager::getInstance()->getTextString(159));
    EXPECT_TRUE(win->getCursor()->isVisible());
    // The cursor stands 5 to the right of the text's rendered width.
    EXPECT_FLOAT_EQ(win->getCursor()->getPosition().x, field->getAutoRenderSize().width + 5);
    const float before = win->getCursor()->getPosition().x;
    type("abc");
    // The cursor is compared after a frame has passed, so that it can follow the new text.
    stepFrame();
    EXPECT_GT(win->getCursor()->getPosition().x, before);

    clear();
    stepFrame();
    EXPECT_EQ(field->getString(), "");
    EXPECT_FALSE(win->getCursor()->isVisible());

    // Closing must also detach the field, or later key input would still be sent to it.
    tapOn(button(BaseWin::TAG_CLOSE_BUTTON));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(eng::ImeDispatcher::instance().getAttachedDelegate(), nullptr);
}

TEST_F(UserNameLayerTest, OkStoresTheNameWithoutSpacesAndKeepsTheStoredOneWhenNothingIsLeft) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Spaces are taken out wherever they stand, but a tab is kept. A name of three spaces becomes
    // empty and so counts like no input: "Rin" stays.
    const Case cases[] = {
        {"a b c", "abc"},
        {"   ", "Rin"},
        {"", "Rin"},
        {"a\tb", "a\tb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        players().setUserName("Rin");
        open();
        // The field opens with "Rin" in it; without this the first case would store "Rinabc".
        clear();
        type(c.typed);
        tapOn(button(UserNameLayer::TAG_OK));
        EXPECT_EQ(players().getUserName(), c.stored);
        // The card is told once even when the stored name did not change. This is an ASSERT
        // because names[0] is read next.
        ASSERT_EQ(card->names.size(), 1u);
        EXPECT_EQ(card->names[0], c.stored);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(eng::ImeDispatcher::instance().getAttachedDelegate(), nullptr);
    }
}

TEST_F(UserNameLayerTest, CancelAndCloseStoreNothing) {
    for (int tag : {UserNameLayer::TAG_CANCEL, BaseWin::TAG_CLOSE_BUTTON}) {
        SCOPED_TRACE(tag);
        players().setUserName("Rin");
        open();
        // Added behind the opening text, so the field differs from the stored "Rin" and a wrongful
        // store would show.
        type("zzz");
        tapOn(button(tag));
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(players().getUserName(), "Rin");
        EXPECT_TRUE(card->names.empty());
    }
}

TEST_F(UserNameLayerTest, OffChineseTheButtonsReadEnglish) {
    eng::Device::overrideLanguage(eng::Language::English);
    // The language is overridden first and the singletons released after it, so that those used
    // from here on are built under English. The style is set last, on the new ones.
    releaseGameSingletons();
    setStyle(STYLE_FINE);
    open();
    EXPECT_EQ(button(UserNameLayer::TAG_CANCEL)->getNormalFile(), "ui/Bt_QL_cancel.png");
    EXPECT_EQ(button(UserNameLayer::TAG_OK)->getNormalFile(), "ui/Bt_QL_ok.png");
    // The fine style has the words in its button pictures, so the file names are checked; the
    // classic one writes them as titles, so the text is.
    setStyle(STYLE_CLASSIC);
    open();
    EXPECT_EQ(button(UserNameLayer::TAG_CANCEL)->getTitleText(), "Cancel");
    EXPECT_EQ(button(UserNameLayer::TAG_OK)->getTitleText(), "Ok");
}

}  // namespace
