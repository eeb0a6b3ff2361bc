#pragma once

#include <cstddef>
#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/label_layout.h"
#include "engine/scene/node.h"
#include "engine/ui/ime.h"

namespace eng {

class Label;
class TextFieldTTF;

// Told by a TextFieldTTF before each change; returning true stops the
// field's own handling of it (refuses the attach or detach, or takes the
// typed text or the deletion over).
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender);
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender);
    // The whole typed text as it came from the input method.
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, std::size_t length);
    // The last character of the entered text, about to go.
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* deletedText,
                                           std::size_t length);
};

// A one-line text input drawn by a system-font or TrueType label (its child,
// centred): it shows the entered text, or the placeholder in its own colour
// while nothing is entered. Its content size is the shown text's; anchored
// at its centre, like a label. While attached to the input method it takes
// typed text (UTF-8) and deletions; a return ("\n") ends the input and
// detaches it.
class TextFieldTTF : public Node, public ImeDelegate {
  public:
    // Null only when the font cannot be opened (logged). A font name ending
    // in ".ttf" is a TrueType file; any other name means the system font.
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder,
                                                  const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                             float fontSize);

    // Not owned; null for none. Asked before every change.
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* getDelegate() const { return delegate_; }

    // The entered text.
    void setString(const std::string& text);
    const std::string& getString() const { return inputText_; }
    // Characters (UTF-8 code points) entered.
    std::size_t getCharCount() const;

    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // Grey by default.
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const { return placeholderColor_; }
    // White by default.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // Shows one `passwordStyle` ("*" by default) per character entered.
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return secure_; }
    void setPasswordStyleText(const std::string& style);

    // Typed characters beyond this many are dropped; 0 (the default) for no
    // limit. Text set with setString is not cut.
    void setMaxLength(std::size_t maxLength) { maxLength_ = maxLength; }
    std::size_t getMaxLength() const { return maxLength_; }

    // --- Font and box -----------------------------------------------------
    // A file that cannot be opened logs and keeps the old font.
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    // A zero width or height: as large as the text (see Label).
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const;
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getHorizontalAlignment() const;
    TextVAlignment getVerticalAlignment() const;

    // The label drawing the shown text (placeholder, entered or masked).
    Label* getLabel() const { return label_; }
    // The size the shown text takes on its own, whatever the
    // dimensions' box (where a cursor goes after it).
    Size getTextSize() const;

  protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;

  private:
    void appendWithinLimit(const std::string& text);
    void updateShownText();
    void fitToLabel();

    Label* label_ = nullptr;  // a child, retained as such
    TextFieldDelegate* delegate_ = nullptr;
    std::string inputText_;
    std::string placeholder_;
    Color4B placeholderColor_ = Color4B(127, 127, 127, 255);
    Color4B textColor_ = Color4B(255, 255, 255, 255);
    bool secure_ = false;
    std::string passwordStyle_ = "*";
    std::size_t maxLength_ = 0;
};

}  // namespace eng
