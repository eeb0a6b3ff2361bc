/*
 * Runs a single-line input field that keeps the entered text apart from the part of it on display.
 * Touches open or close the input method; the field, as its own delegate, then receives typed and
 * deleted text, updates the entered text and the byte length of each character, lets showTail
 * choose what fits, and finally places the cursor. That order matters, because the cursor position
 * is taken from the width of the text just shown. The cursor is a separate sprite outside the
 * field, so moves of the field must be passed on to it.
 */
#include "Base/CursorTextField.h"

#include <algorithm>
#include <cmath>

#include "Base/MyCharSet.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"

namespace {

constexpr float kCursorWidth = 2;
constexpr float kCursorHeight = 20;
constexpr float kBlinkHalf = 0.25f;  // seconds to fade out, then to fade in
// A touch that ends further away than this in x (or anywhere else in y) is a drag.
constexpr float kTapSlackX = 0.5f;

// Passes no output buffers: only the returned count is of use here.
int unitCount(const std::string& text) {
    return MyCharSet::getinstence()->utf8_to_unicode(
        reinterpret_cast<const unsigned char*>(text.c_str()), nullptr, nullptr);
}

}  // namespace

CursorTextField* CursorTextField::textFieldWithPlaceHolder(eng::Node* parent,
                                                           const char* placeholder,
                                                           const std::string& fontName,
                                                           float fontSize) {
    // Until autorelease is called the field belongs to this function alone, which is why a failed
    // font setup has to delete it by hand.
    CursorTextField* field = new CursorTextField();
    field->parent_ = parent;
    if (!field->initWithPlaceHolder(placeholder ? placeholder : "", fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    if (placeholder)
        field->setPlaceHolder(placeholder);
    // Resets only the input state, so it can follow the font setup without undoing it.
    field->init();
    field->initCursorSprite(int(fontSize));
    field->setHorizontalAlignment(eng::TextHAlignment::Left);
    return field;
}

bool CursorTextField::init() {
    inputWidth_ = 400;
    maxLength_ = 8;
    shownStart_ = 0;
    characterLengths_.fill(0);
    characterCount_ = 0;
    scrolledCount_ = 0;
    shownText_.clear();
    return true;
}

// The size comes from the constants; the height argument is ignored. A missing parent is allowed:
// the cursor is then kept by reference only, until AddCursor gives it a node.
void CursorTextField::initCursorSprite(int /*height*/) {
    // An untextured sprite of the cursor's size, drawn by a white panel; the
    // panel follows the sprite's opacity, so the blink fades it.
    eng::Sprite* cursor = eng::Sprite::create();
    eng::LayerColor* pixels =
        eng::LayerColor::create(eng::Color4B(255, 255, 255, 255), kCursorWidth, kCursorHeight);
    if (!cursor || !pixels) {
        eng::log("NULL");
        return;
    }
    cursor->setContentSize(eng::Size(kCursorWidth, kCursorHeight));
    cursor->setCascadeOpacityEnabled(true);
    cursor->addChild(pixels);
    cursor->setVisible(false);
    cursor_.reset(cursor);
    if (parent_)
        parent_->addChild(cursor);
    blink_.reset(eng::RepeatForever::create(eng::Sequence::create(
        {eng::FadeOut::create(kBlinkHalf), eng::FadeIn::create(kBlinkHalf)})));
    cursor->runAction(blink_.get());
}

void CursorTextField::setPosition(const eng::Vec2& position) {
    TextFieldTTF::setPosition(position);
    if (cursor_)
        cursor_->setPosition(position);
}

void CursorTextField::setCursorPositionX(float x) {
    if (cursor_)
        cursor_->setPositionX(getPositionX() + x);
}

void CursorTextField::AddCursor(eng::Node* node) {
    if (!node || !cursor_)
        return;
    // The reference in cursor_ keeps the sprite alive between the two parents. Removal with
    // cleanup ends its running blink, so a clone is started after the move.
    cursor_->removeFromParentAndCleanup(true);
    node->addChild(cursor_.get());
    cursor_->setPositionY(getContentSize().height / 2);
    blink_.reset(blink_->clone());
    cursor_->runAction(blink_.get());
}

// Clears the lengths and the scroll state together with the text, since showTail and the delete
// handler rely on them describing the same characters.
void CursorTextField::setInpuntText(const char* text) {
    inputText_.clear();
    setString(text ? text : "");
    setCursorPositionX(0);
    characterLengths_.fill(0);
    characterCount_ = 0;
    scrolledCount_ = 0;
    shownStart_ = 0;
    shownText_.clear();
}

void CursorTextField::setInputMaxLength(float length) {
    // For example 0 becomes 1 and 80 becomes 50. A fraction is kept here but cut off when text is
    // inserted, so 7.9 acts as 7.
    maxLength_ = std::min(std::max(length, 1.0f), float(kMaxCharacters));
}

int CursorTextField::getCharacterLength(int index) const {
    if (index < 0 || index >= characterCount_)
        return 0;
    return characterLengths_[index];
}

eng::Rect CursorTextField::getRect() const {
    const float height = getContentSize().height;
    return eng::Rect(0, -height / 2, inputWidth_, height);
}

// The area is as wide as the input width, not as the text, so a field with little or no text can
// still be tapped along its length.
bool CursorTextField::isInTextField(const eng::Touch* touch) const {
    return getRect().containsPoint(convertToNodeSpaceAR(touch->getLocation()));
}

void CursorTextField::openIME() {
    if (cursor_)
        cursor_->setVisible(true);
    // Replaces whatever setInpuntText was displaying, which is never part of the entered text.
    setString(inputText_);
    attachWithIME();
}

void CursorTextField::closeIME() {
    if (cursor_)
        cursor_->setVisible(false);
    detachWithIME();
}

void CursorTextField::onEnter() {
    TextFieldTTF::onEnter();
    setDelegate(this);
    touchListener_.reset(eng::EventListenerTouchOneByOne::create());
    // Touches are passed on, so that several fields on one screen can each judge the same tap and
    // the one left behind closes.
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        return onTouchBegan(touch);
    };
    touchListener_->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { onTouchEnded(touch); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
}

void CursorTextField::onExit() {
    if (touchListener_) {
        // The listener's callbacks hold a bare pointer to this field, so it must leave the
        // dispatcher when the field leaves the scene. The next onEnter builds a new one.
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(
            touchListener_.get());
        touchListener_.reset();
    }
    TextFieldTTF::onExit();
}

bool CursorTextField::onTouchBegan(eng::Touch* touch) {
    touchBegan_ = touch->getLocation();
    // Claims every touch, inside the field or not: without this the end of a tap elsewhere would
    // not arrive and could not close the field.
    return true;
}

void CursorTextField::onTouchEnded(eng::Touch* touch) {
    const eng::Vec2 end = touch->getLocation();
    // A move from x 100 to 100.4 at the same y is still a tap; one to x 101, or the slightest
    // change in y, is a drag and leaves the input method as it is.
    if (std::fabs(end.x - touchBegan_.x) > kTapSlackX || end.y != touchBegan_.y) {
        touchBegan_ = eng::Vec2(-1, -1);
        return;
    }
    if (isInTextField(touch))
        openIME();
    else
        closeIME();
}

bool CursorTextField::onTextFieldAttachWithIME(eng::TextFieldTTF* /*sender*/) {
    if (!inputText_.empty())
        setCursorPositionX(getContentSize().width / 2);
    return false;
}

bool CursorTextField::onTextFieldDetachWithIME(eng::TextFieldTTF* /*sender*/) {
    return false;
}

// Checks both limits before each character, so a long paste is cut rather than refused: with a
// maximum of 8 and "abcdef" entered, inserting "xyz" adds "x" and "y" and drops "z".
bool CursorTextField::onTextFieldInsertText(eng::TextFieldTTF* /*sender*/, const char* text,
                                            std::size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
    while (at < length) {
        if (unitCount(inputText_) >= int(maxLength_) || characterCount_ >= kMaxCharacters)
            break;
        const std::size_t size = MyCharSet::sequenceLength(bytes + at, length - at);
        // Skipping a single byte lets decoding pick up again at the next valid character.
        if (size == 0) {  // not UTF-8: dropped
            ++at;
            continue;
        }
        const std::string character(text + at, size);
        at += size;
        // The position has already moved past the newline, so the loop goes on; a newline is
        // neither stored nor counted.
        if (character == "\n")
            continue;
        inputText_ += character;
        // Keeps one byte length per character, in order, so that showTail can cut the text between
        // characters and never inside one.
        characterLengths_[characterCount_++] = int(size);
        showTail();
        placeCursorAtEnd();
    }
    return true;
}

bool CursorTextField::onTextFieldDeleteBackward(eng::TextFieldTTF* /*sender*/,
                                                const char* /*deletedText*/, std::size_t length) {
    // The length is in bytes and is limited to what is there, so deleting from an empty text
    // erases nothing. One length entry goes with it, which keeps the entries in step with the text
    // when a single character is deleted.
    inputText_.erase(inputText_.size() - std::min(length, inputText_.size()));
    if (characterCount_ > 0)
        characterLengths_[--characterCount_] = 0;
    showTail();
    placeCursorAtEnd();
    return true;
}

// Starts again from the whole text on each call, so characters hidden earlier come back once a
// deletion makes room.
void CursorTextField::showTail() {
    shownStart_ = 0;
    scrolledCount_ = 0;
    shownText_ = inputText_;
    setString(inputText_);
    // The width can only be measured after setString, hence one character is hidden per turn. The
    // last character always stays, even if it alone is too wide.
    while (getContentSize().width > inputWidth_ && scrolledCount_ < characterCount_ - 1) {
        // Moves the start by bytes: hiding two characters of 3 bytes each makes shownStart_ 6 and
        // scrolledCount_ 2.
        shownStart_ += characterLengths_[scrolledCount_++];
        shownText_ = inputText_.substr(shownStart_);
        setString(shownText_);
    }
}

// With the field at x 200 and shown text 120 wide, the cursor goes to x 260.
void CursorTextField::placeCursorAtEnd() {
    setCursorPositionX(inputText_.empty() ? 0 : getContentSize().width / 2);
}
