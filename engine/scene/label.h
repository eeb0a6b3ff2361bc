#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/label_layout.h"
#include "engine/scene/node.h"

namespace eng {

class BitmapFont;
class Texture;
class TrueTypeFont;

// One glyph of a bitmap-font label: the rectangle of its page texture (in
// texture pixels, origin top-left) drawn into `destination` (node space).
// The texture is retained by the label and lives as long as it.
struct GlyphQuad {
    Texture* texture = nullptr;
    Rect source;
    Rect destination;
};

// A text on screen, in one of three kinds of font:
// - system font: any name ("Arial", "Helvetica", "Verdana-Bold" ...) stands
//   for the one system font file (see FontCache::systemFontFile);
// - TrueType: a font file from the resources;
// - bitmap font: a ".fnt" file (AngelCode text format) and its page images.
//
// Every change (text, font, size, width, alignment, line height) lays the text
// out again at once, so the content size is right as soon as the call
// returns. Sizes are in points; a TrueType size is rounded to whole pixels.
// Metrics come from the real font, the same headless and on screen. A text
// with a character that the TrueType or system font lacks (Chinese in DejaVu)
// is measured and drawn whole in the fallback font at the same size
// (FontCache::fallbackFontFile), so a line never mixes two fonts' metrics.
//
// Layout: lines break at '\n' and, with a width limit (the dimensions' width,
// else the maximum line width), wrap between words and between wide-script
// (CJK) characters. With a fixed width or height the content size is that
// box and the lines are aligned inside it; otherwise the content size is the
// text's own. Anchored at its centre, like a sprite.
//
// A label made with its constructor (a subclass) has no font until it is set
// up with a protected initialiser or configured: the first layout opens the
// system font at kDefaultFontSize (or the size set by then).
//
// For the renderer: TrueType kinds expose their lines (text and baseline in
// node space) with the font file, pixel size and text colour; bitmap fonts
// expose one quad per glyph. The node colour and opacity tint both on top of
// the text colour.
class Label : public Node {
  public:
    enum class Kind { SystemFont, TrueType, BitmapFont };
    // Points, for a label that is configured without a size.
    static constexpr float kDefaultFontSize = 12;

    // A system-font label; never null (every name has a font) unless the
    // system font file itself is missing.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size(),
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    // Null, with a log line naming the file, when the font cannot be opened.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    // Null, logged, when the .fnt file or one of its pages is missing or bad.
    // `imageOffset` moves every glyph.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::Left,
                                   float maxLineWidth = 0, const Vec2& imageOffset = Vec2());

    Label();
    ~Label() override;

    Kind getKind() const { return kind_; }

    // --- Text -------------------------------------------------------------
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Lines after layout (0 for an empty string).
    std::size_t getStringNumLines() const { return lines_.size(); }

    // Multiplied with the node colour; white by default.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // --- Font -------------------------------------------------------------
    // System-font and TrueType labels only (a bitmap-font label asserts).
    // Switches to the system font under `fontName` (any name).
    void setSystemFontName(const std::string& fontName);
    // Switches to the TrueType font in `fontFile`, keeping the size; false
    // (logged) and nothing changed when it cannot be opened.
    bool setTTFFontFile(const std::string& fontFile);
    // In points, rounded to whole pixels for the font.
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    // The system font name or the TrueType / .fnt file, as given.
    const std::string& getFontName() const { return fontName_; }
    // The TrueType font the text is laid out in (system fonts too): the
    // label's own or, for a text it cannot draw, the fallback font; null for
    // bitmap fonts. Renderers take the file, pixel size and ascent from it.
    const TrueTypeFont* getTrueTypeFont() const { return textFont_.get(); }
    // Null unless a bitmap font is in use.
    const BitmapFont* getBitmapFont() const { return bitmapFont_.get(); }

    // --- Box and alignment ------------------------------------------------
    // A zero width or height means "as large as the text".
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    // Wraps lines wider than this (0: no limit) when no width is fixed; the
    // content width is then the widest line.
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // Allows a break between any two characters, not only at spaces and
    // wide-script characters.
    void setLineBreakWithoutSpace(bool breakAnywhere);
    bool isLineBreakWithoutSpace() const { return breakAnywhere_; }

    void setHorizontalAlignment(TextHAlignment hAlign);
    void setVerticalAlignment(TextVAlignment vAlign);
    void setAlignment(TextHAlignment hAlign) { setHorizontalAlignment(hAlign); }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Baseline-to-baseline distance in points; 0 (the default) uses the
    // font's own. The first line keeps the font's height.
    void setLineHeight(float lineHeight);
    // The distance in use; 0 while the label has no font yet.
    float getLineHeight() const;

    // --- Effects ----------------------------------------------------------
    // A copy of the text drawn behind it, moved by `offset` (points, y up),
    // blurred by `blurRadius` pixels. Does not change the content size.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255),
                      const Size& offset = Size(2, -2), int blurRadius = 0);
    void disableShadow() { shadowEnabled_ = false; }
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlurRadius_; }

    // --- For the renderer -------------------------------------------------
    // The laid-out lines, every kind. TrueType renderers draw each line's text
    // with its baseline's left end at `baseline`.
    const std::vector<LabelLine>& getLines() const { return lines_; }
    // Bitmap fonts: one quad per drawn glyph (empty otherwise).
    const std::vector<GlyphQuad>& getGlyphQuads() const { return glyphQuads_; }

    bool isDrawable() const override { return !lines_.empty(); }
    DrawKind drawKind() const override { return DrawKind::Label; }

  protected:
    // For subclasses that set themselves up: what createWithSystemFont and
    // createWithTTF do after construction, with the same results.
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(),
                            TextHAlignment hAlign = TextHAlignment::Left,
                            TextVAlignment vAlign = TextVAlignment::Top);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                     TextVAlignment vAlign = TextVAlignment::Top);

  private:
    bool initWithTrueType(const std::string& text, const std::string& fontName,
                          const std::string& fontFile, float fontSize, Kind kind);
    bool initWithBitmapFont(const std::string& fntFile, const std::string& text, float maxLineWidth,
                            const Vec2& imageOffset);
    bool openTrueType(const std::string& fontFile, float fontSize);
    // Opens the system font when no font is set yet; false when it cannot.
    bool ensureFont();
    // The font that draws text_: trueType_, or the fallback when it lacks a
    // character that the fallback has.
    std::shared_ptr<const TrueTypeFont> fontForText() const;
    void updateLayout();
    void layoutBitmapGlyphs();

    Kind kind_ = Kind::SystemFont;
    std::string text_;
    std::string fontName_;
    float fontSize_ = kDefaultFontSize;
    std::shared_ptr<const TrueTypeFont> trueType_;  // the label's own font
    std::shared_ptr<const TrueTypeFont> textFont_;  // what the lines are laid out in
    std::shared_ptr<const BitmapFont> bitmapFont_;
    std::vector<RefPtr<Texture>> pages_;  // bitmap font pages, by page id
    Vec2 imageOffset_;

    Color4B textColor_;
    Size dimensions_;
    float maxLineWidth_ = 0;
    bool breakAnywhere_ = false;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    float lineHeight_ = 0;

    bool shadowEnabled_ = false;
    Color4B shadowColor_ = Color4B(0, 0, 0, 255);
    Size shadowOffset_ = Size(2, -2);
    int shadowBlurRadius_ = 0;

    std::vector<LabelLine> lines_;
    std::vector<GlyphQuad> glyphQuads_;
    bool missingGlyphLogged_ = false;  // once per label, not once per frame
};

}  // namespace eng
