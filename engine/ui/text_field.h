#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/label_layout.h"
#include "engine/ui/widget.h"

namespace eng {

class TextFieldTTF;

namespace ui {

// A text-input widget over a TextFieldTTF. A touch that begins on it
// attaches it to the input method; one that begins elsewhere (and reaches
// it) detaches it. Its listener hears of each attach, detach, insertion and
// deletion after it happened. Touch-enabled by default; it follows its
// text's size until ignoreContentAdaptWithSize(false) makes the content size
// its text area. Max length (off by default, 10 when turned on) counts
// characters, not bytes; password mode is off by default.
class TextField : public Widget {
  public:
    enum class EventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Prefer create().
    TextField();
    // Null only when the font cannot be opened (logged).
    static TextField* create(const std::string& placeholder = "",
                             const std::string& fontName = "Arial", float fontSize = 20);
    ~TextField() override;
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                             float fontSize);

    // One listener; a new one replaces the old.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    void setString(const std::string& text);
    const std::string& getString() const;
    // Characters (UTF-8 code points), not bytes.
    std::size_t getStringLength() const;
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const;
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);

    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;

    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(std::size_t length);
    std::size_t getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const;
    void setPasswordStyleText(const std::string& style);

    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);

    // Attaches to / detaches from the input method now.
    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const;
    // The field is no longer selected: detaches it.
    void didNotSelectSelf() { detachWithIME(); }

    TextFieldTTF* getTextFieldRenderer() const;
    // The size of the text as the field shows it, outside any text area.
    Size getAutoRenderSize() const;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    bool onTouchBegan(Touch* touch, Event* event) override;

  protected:
    void onSizeChanged() override;

  private:
    class Renderer;
    friend class Renderer;
    void rendererChanged(EventType type);
    void applyMaxLength();

    Renderer* renderer_ = nullptr;  // a child, retained as such
    EventCallback eventCallback_;
    bool maxLengthEnabled_ = false;
    std::size_t maxLength_ = 10;
};

}  // namespace ui
}  // namespace eng
