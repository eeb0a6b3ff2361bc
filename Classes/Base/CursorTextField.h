#pragma once

#include <array>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/ui/text_field_ttf.h"

namespace eng {
class Action;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace eng

// A one-line text input with a blinking cursor. A tap inside the field (see
// getRect) attaches it to the input method and shows the cursor; a tap
// elsewhere detaches it; a drag does neither. Typed text is taken one UTF-8
// character at a time up to the maximum length (UTF-16 units, at most
// kMaxCharacters); a text wider than the input width scrolls so that its end
// stays visible. The field is its own delegate.
//
// The cursor is a child of the parent given at creation (or of the node
// given to AddCursor) and lives in that node's coordinates, like the field,
// which the owner adds to the same parent.
class CursorTextField : public eng::TextFieldTTF, public eng::TextFieldDelegate {
  public:
    // The most characters the field can hold, whatever maximum is set.
    static constexpr int kMaxCharacters = 50;

    // Null when the font cannot be opened.
    static CursorTextField* textFieldWithPlaceHolder(eng::Node* parent, const char* placeholder,
                                                     const std::string& fontName, float fontSize);

    // Input width 400, maximum length 8, nothing entered.
    bool init() override;
    // The white 2 x 20 cursor, hidden, blinking forever, added to the parent.
    void initCursorSprite(int height);

    using eng::TextFieldTTF::setPosition;
    // Moves the cursor with the field.
    void setPosition(const eng::Vec2& position) override;
    // Cursor x = field x + x.
    void setCursorPositionX(float x);
    // Moves the cursor into `node` at half the field's height, blinking.
    void AddCursor(eng::Node* node);

    const std::string& getInputText() const { return inputText_; }
    // Shows `text` but enters nothing: the entered text and counts are cleared.
    void setInpuntText(const char* text);
    void setInputWidth(float width) { inputWidth_ = width; }
    // Clamped to 1..kMaxCharacters.
    void setInputMaxLength(float length);

    // From (0, -height / 2), input width x field height, relative to the
    // anchor point.
    eng::Rect getRect() const;
    bool isInTextField(const eng::Touch* touch) const;

    void openIME();
    void closeIME();

    eng::Sprite* getCursor() const { return cursor_.get(); }
    int getCharacterCount() const { return characterCount_; }
    // Byte length of entered character `index`; 0 past the last one.
    int getCharacterLength(int index) const;
    int getScrolledCount() const { return scrolledCount_; }

    void onEnter() override;
    void onExit() override;

    bool onTextFieldAttachWithIME(eng::TextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(eng::TextFieldTTF* sender) override;
    bool onTextFieldInsertText(eng::TextFieldTTF* sender, const char* text,
                               std::size_t length) override;
    bool onTextFieldDeleteBackward(eng::TextFieldTTF* sender, const char* deletedText,
                                   std::size_t length) override;

  private:
    // Shows the entered text, hiding characters at its start while it is
    // wider than the input width.
    void showTail();
    // Puts the cursor after the shown text (at the field's x when empty).
    void placeCursorAtEnd();
    bool onTouchBegan(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);

    eng::Vec2 touchBegan_;
    eng::RefPtr<eng::Sprite> cursor_;  // also a child of the node holding it
    eng::RefPtr<eng::Action> blink_;
    float inputWidth_ = 400;
    float maxLength_ = 8;
    int shownStart_ = 0;
    std::array<int, kMaxCharacters> characterLengths_{};
    int characterCount_ = 0;
    int scrolledCount_ = 0;
    std::string inputText_;
    std::string shownText_;
    eng::Node* parent_ = nullptr;  // not owned; holds the cursor
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchListener_;
};
