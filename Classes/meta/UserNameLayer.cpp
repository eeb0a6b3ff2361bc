/*
 * Runs a small window for editing the player's name, with a cursor it draws and blinks itself. The
 * init step loads the layout for the current style, fills the text field from DekaronDataManager,
 * and then adds the portrait, button texts, listeners and cursor. From then on update runs every
 * frame and keeps the cursor at the end of the text as it changes. OK strips spaces, stores a name
 * that is not empty and then has the parent card refresh. The cursor and field pointers are shared
 * by these methods and are valid only after a successful init.
 */
#include "meta/UserNameLayer.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "meta/PlayerLayer.h"

namespace {

const char* const kFineLayout = "ui_file/UserNameLayer.csb";
const char* const kClassicLayout = "ui_file/CUserNameLayer.csb";
const char* const kFinePortraits = "Icon/";
const char* const kClassicPortraits = "style_classic_res/";
const char* const kEnglishCancel = "ui/Bt_QL_cancel.png";
const char* const kEnglishOk = "ui/Bt_QL_ok.png";
constexpr float kCursorWidth = 2;
constexpr float kCursorHeight = 50;
// One full blink is a fade out and a fade in of this length, so 0.5 seconds.
constexpr float kBlinkHalf = 0.25f;
constexpr int kCursorZOrder = 999;

}  // namespace

UserNameLayer* UserNameLayer::create() {
    return eng::createAutoreleased<UserNameLayer>([](UserNameLayer& win) { return win.init(); });
}

std::string UserNameLayer::strRemov(std::string text) {
    // std::remove only shifts the kept characters forward and returns the new end; erase then cuts
    // off the leftover tail. " a b " becomes "ab". The parameter is a copy, so the caller's string
    // is unchanged.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

bool UserNameLayer::init() {
    if (!BaseWin::init()) {
        return false;
    }
    removeLayoutColor();
    const bool classic = style_ == STYLE_CLASSIC;
    const char* layout = classic ? kClassicLayout : kFineLayout;
    eng::Node* root = addCentredLayout(layout);
    if (root == nullptr) {
        return false;
    }
    textField_ = dynamic_cast<eng::ui::TextField*>(root->getChildByTag(TAG_FIELD));
    // Both widgets are checked before anything is set up, so a layout without them fails init
    // early. The close button is only tested for presence, not for its type.
    if (textField_ == nullptr || root->getChildByTag(TAG_CLOSE_BUTTON) == nullptr) {
        eng::log("UserNameLayer: layout %s lacks its field %d or close button %d", layout,
                 TAG_FIELD, TAG_CLOSE_BUTTON);
        return false;
    }
    textField_->setString(DekaronDataManager::getInstance()->getUserName());
    textField_->setPlaceHolder(JsonManager::getInstance()->getTextString(kPlaceholderText));
    textField_->attachWithIME();
    showPortrait();
    if (!DataManager::getInstance()->isChinese()) {
        translate(classic);
    }
    // Cancel and OK are optional here: a missing one simply gets no listener.
    if (auto* cancel = dynamic_cast<eng::ui::Button*>(root->getChildByTag(TAG_CANCEL))) {
        cancel->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onCancelEvt(sender, type);
            });
    }
    if (auto* ok = dynamic_cast<eng::ui::Button*>(root->getChildByTag(TAG_OK))) {
        ok->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onOkEvt(sender, type);
            });
    }
    // Must come before scheduleUpdate, because update uses cursor_ without a null check.
    addCursor();
    createClose();
    createBeginAni();
    scheduleUpdate();
    return true;
}

void UserNameLayer::showPortrait() {
    auto* portrait = dynamic_cast<eng::Sprite*>(root_->getChildByTag(TAG_PORTRAIT));
    const std::string& icon = JsonManager::getInstance()->getUserHeadImageWithID(
        DekaronDataManager::getInstance()->getHeadImageID());
    // Without a portrait sprite or an icon for the stored id, the layout's own picture stays.
    if (portrait == nullptr || icon.empty()) {
        return;
    }
    // The parentheses make the folder choice come first. Without them + would bind to the fine
    // folder only, and the classic path would lose its file name.
    portrait->setTexture((style_ == STYLE_CLASSIC ? kClassicPortraits : kFinePortraits) + icon);
}

// Called only when the language is not Chinese. Classic buttons carry their text as a title, fine
// ones as part of the picture; either button may be missing.
void UserNameLayer::translate(bool classic) {
    auto* cancel = dynamic_cast<eng::ui::Button*>(root_->getChildByTag(TAG_CANCEL));
    auto* ok = dynamic_cast<eng::ui::Button*>(root_->getChildByTag(TAG_OK));
    if (classic) {
        if (cancel) cancel->setTitleText("Cancel");
        if (ok) ok->setTitleText("Ok");
        return;
    }
    if (cancel) cancel->loadTextureNormal(kEnglishCancel);
    if (ok) ok->loadTextureNormal(kEnglishOk);
}

void UserNameLayer::addCursor() {
    // An untextured sprite drawn by a white panel that follows its opacity,
    // so the blink fades it.
    cursor_ = eng::Sprite::create();
    eng::LayerColor* pixels = eng::LayerColor::create(eng::Color4B(255, 255, 255, 255),
                                                      kCursorWidth, kCursorHeight);
    cursor_->setContentSize(eng::Size(kCursorWidth, kCursorHeight));
    cursor_->setCascadeOpacityEnabled(true);
    cursor_->addChild(pixels);
    // As a child of the field the cursor moves with it, and placeCursor can work in the field's
    // own coordinates.
    textField_->addChild(cursor_, kCursorZOrder);
    textField_->ignoreContentAdaptWithSize(false);
    // Placed once here so that the cursor is already in position before the first update.
    placeCursor();
    cursor_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::FadeOut::create(kBlinkHalf), eng::FadeIn::create(kBlinkHalf)})));
}

void UserNameLayer::placeCursor() {
    // The text size is read anew on each call, since typing changes it. A text of 120 by 40 puts
    // the cursor at (125, 20).
    const eng::Size text = textField_->getAutoRenderSize();
    cursor_->setPosition(eng::Vec2(text.width + kCursorGap, text.height / 2));
}

void UserNameLayer::update(float /*delta*/) {
    // Visibility is switched instead of opacity, because the blink action keeps changing the
    // opacity.
    cursor_->setVisible(!textField_->getString().empty());
    placeCursor();
}

void UserNameLayer::showStoredNameOnCard() {
    if (auto* card = dynamic_cast<PlayerLayer*>(getParent())) {
        card->updateUserName();
    }
}

void UserNameLayer::onCancelEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    createCloseAni();
}

void UserNameLayer::onOkEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    const std::string name = strRemov(textField_->getString());
    // A name made up only of spaces is empty by now, so the stored name is kept.
    if (!name.empty()) {
        textField_->setString(name);
        DekaronDataManager::getInstance()->setUserName(name);
    }
    // Comes after the store, because updateUserName takes no argument and the new name cannot be
    // handed to it.
    showStoredNameOnCard();
    createCloseAni();
}

void UserNameLayer::close() {
    // The field is detached first, while it surely still exists; it is a child of the window that
    // BaseWin::close removes.
    textField_->didNotSelectSelf();
    BaseWin::close();
}
