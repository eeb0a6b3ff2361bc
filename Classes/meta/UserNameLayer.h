#pragma once

#include <string>

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

namespace eng {
class Sprite;
namespace ui {
class TextField;
}
}  // namespace eng

// The name window of the player card, which adds it on itself under tag 1001
// at z-order 99. It opens with the stored name in its field, attached to the
// input method, and a blinking cursor of its own just right of the text. OK
// stores the typed name with its spaces removed (other blanks stay); a name
// that is empty then keeps the stored one. Cancel and the close button store
// nothing. Either way the card (the parent, when it is a PlayerLayer) is told
// to show the stored name. Closing detaches the field from the input method.
// A missing layout or field fails init; other missing widgets are logged.
class UserNameLayer : public BaseWin {
  public:
    static constexpr int TAG_FIELD = 20000;
    static constexpr int TAG_PORTRAIT = 101;
    static constexpr int TAG_CANCEL = 701;
    static constexpr int TAG_OK = 702;
    static constexpr int kPlaceholderText = 159;  // Text.json
    static constexpr float kCursorGap = 5;        // points right of the text

    // Null (after deleting it) when init fails.
    static UserNameLayer* create();
    bool init() override;
    // Shows the cursor after the text, hidden while the field is empty.
    void update(float delta) override;
    // Detaches the field from the input method, then removes the window.
    void close() override;

    // `text` without its " " characters.
    static std::string strRemov(std::string text);

    eng::ui::TextField* getTextField() const { return textField_; }
    eng::Sprite* getCursor() const { return cursor_; }

  private:
    void onCancelEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onOkEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void showPortrait();
    void translate(bool classic);
    void addCursor();
    void placeCursor();
    void showStoredNameOnCard();

    eng::Sprite* cursor_ = nullptr;               // a child of the field
    eng::ui::TextField* textField_ = nullptr;     // a child of the root
};
