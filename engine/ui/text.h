#pragma once

#include <cstddef>
#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/label_layout.h"
#include "engine/ui/widget.h"

namespace eng {

class Label;

namespace ui {

// A widget showing one system-font or TrueType label. It follows the text's
// size by default; after ignoreContentAdaptWithSize(false) the content size
// set on it becomes the text area, inside which the text wraps and aligns.
// Not touch-enabled by default.
class Text : public Widget {
  public:
    // Prefer create().
    Text();
    // Null only when the font cannot be opened (logged). A font name ending
    // in ".ttf" is a TrueType file; any other name means the system font.
    static Text* create(const std::string& text = "", const std::string& fontName = "Arial",
                        float fontSize = 20);
    ~Text() override;
    bool initWithFont(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    // Characters (UTF-8 code points), not bytes.
    std::size_t getStringLength() const;

    // A file that cannot be opened logs and keeps the old font.
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255),
                      const Size& offset = Size(2, -2), int blurRadius = 0);
    void disableShadow();

    // The text area (zero: as large as the text); also set by the content
    // size while the size does not follow the text.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;

    // The label; its lines are what the renderer draws.
    Label* getTextRenderer() const { return label_; }
    // The size the text takes on its own (the label's content size).
    Size getAutoRenderSize() const;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override { return getAutoRenderSize(); }

  protected:
    void onSizeChanged() override;

  private:
    void labelChanged();

    Label* label_ = nullptr;  // a child, retained as such
};

// A label in the font of that name (see setLabelFont); null (logged) when a
// TrueType file cannot be opened.
Label* createLabel(const std::string& text, const std::string& fontName, float fontSize);

// Points `label` at a font by name: a name ending in ".ttf" is a TrueType
// file, any other names the system font. False (logged by the label, nothing
// changed) when the file cannot be opened.
bool setLabelFont(Label& label, const std::string& fontName);

}  // namespace ui
}  // namespace eng
