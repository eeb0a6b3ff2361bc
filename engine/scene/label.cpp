/*
 * Turns text and a font into positioned lines and, for bitmap fonts, into textured quads. The init
 * methods and most setters store their values and then call updateLayout(), which picks the font,
 * measures, breaks and arranges the text, and sets the content size. Whatever layout reads must
 * therefore be stored before that call. A bitmap font takes precedence over a TrueType one, and a
 * label with neither opens a system font when first laid out.
 */
#include "engine/scene/label.h"

#include <cassert>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/bitmap_font.h"
#include "engine/scene/font.h"
#include "engine/scene/font_cache.h"
#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"

namespace eng {

namespace {

// Walks the glyphs of one line of a bitmap font, calling `place(glyph, pen)`
// with each glyph's pen position; returns the line's advance. Characters the
// font lacks are skipped and the first of them reported in `missing`.
template <typename Place>
float walkGlyphs(const BitmapFont& font, const std::string& text, Place&& place,
                 char32_t* missing = nullptr) {
    // Kerning moves the pen before a glyph is placed, the advance after. Advances 10 and 8 with
    // kerning -2 place the glyphs at 0 and 8 and return 16.
    int pen = 0;
    const BitmapGlyph* previous = nullptr;
    for (const Utf8Char& ch : decodeUtf8(text)) {
        const BitmapGlyph* glyph = font.findGlyph(ch.code);
        if (!glyph) {
            if (missing && !*missing)
                *missing = ch.code;
            // `previous` stays as it was, so kerning applies between the glyphs on either side of
            // the skipped character.
            continue;
        }
        if (previous)
            pen += font.getKerning(previous->id, glyph->id);
        place(*glyph, float(pen));
        pen += glyph->xAdvance;
        previous = glyph;
    }
    return float(pen);
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                   TextVAlignment vAlign) {
    return createAutoreleased<Label>([&](Label& label) {
        return label.initWithSystemFont(text, fontName, fontSize, dimensions, hAlign, vAlign);
    });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createAutoreleased<Label>([&](Label& label) {
        return label.initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign);
    });
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment hAlign, float maxLineWidth, const Vec2& imageOffset) {
    return createAutoreleased<Label>([&](Label& label) {
        // Set first because initWithBitmapFont() takes no alignment and ends by laying out the
        // text.
        label.hAlign_ = hAlign;
        return label.initWithBitmapFont(fntFile, text, maxLineWidth, imageOffset);
    });
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlign,
                               TextVAlignment vAlign) {
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    // The requested name is kept as the label's font name, while the file it maps to is what gets
    // opened.
    return initWithTrueType(text, fontName, FontCache::instance().systemFontFile(fontName),
                            fontSize, Kind::SystemFont);
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    return initWithTrueType(text, fontFile, fontFile, fontSize, Kind::TrueType);
}

// Node::init, not init(): a subclass's init may be what called us.
bool Label::initWithTrueType(const std::string& text, const std::string& fontName,
                             const std::string& fontFile, float fontSize, Kind kind) {
    // The font is opened before the text is stored, so a font that cannot be opened fails the init
    // rather than leaving an empty label.
    if (!Node::init() || !openTrueType(fontFile, fontSize))
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    kind_ = kind;
    fontName_ = fontName;
    text_ = text;
    updateLayout();
    return true;
}

bool Label::initWithBitmapFont(const std::string& fntFile, const std::string& text,
                               float maxLineWidth, const Vec2& imageOffset) {
    if (!Node::init())
        return false;
    std::shared_ptr<const BitmapFont> font = BitmapFont::load(fntFile);
    if (!font)
        return false;
    // Pages are appended in page id order, because layoutBitmapGlyphs() indexes pages_ with a
    // glyph's page number.
    for (const std::string& pagePath : font->getPagePaths()) {
        Texture* page = TextureCache::instance().addImage(pagePath);
        if (!page) {
            log("bitmap font %s: page image %s cannot be loaded", fntFile.c_str(),
                pagePath.c_str());
            return false;
        }
        // Glyph rectangles are held to the declared page size when the font is parsed, so an image
        // at least that large contains them all. Larger images are accepted.
        if (page->getPixelsWide() < font->getPageWidth() ||
            page->getPixelsHigh() < font->getPageHeight()) {
            log("bitmap font %s: page image %s is %dx%d, smaller than the declared %dx%d",
                fntFile.c_str(), pagePath.c_str(), page->getPixelsWide(), page->getPixelsHigh(),
                font->getPageWidth(), font->getPageHeight());
            return false;
        }
        pages_.emplace_back(page);
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    kind_ = Kind::BitmapFont;
    // Must be in place before updateLayout(), or ensureFont() would open a system font for this
    // label.
    bitmapFont_ = std::move(font);
    fontName_ = fntFile;
    text_ = text;
    maxLineWidth_ = maxLineWidth;
    imageOffset_ = imageOffset;
    updateLayout();
    return true;
}

// Changes the label only on success, so callers that fail here keep the old font and size. The
// font opens at the nearest whole pixel while fontSize_ keeps the exact value: 15.5 opens at 16
// and stays 15.5.
bool Label::openTrueType(const std::string& fontFile, float fontSize) {
    std::shared_ptr<const TrueTypeFont> font =
        FontCache::instance().getFont(fontFile, int(std::lround(fontSize)));
    if (!font)
        return false;
    trueType_ = std::move(font);
    fontSize_ = fontSize;
    return true;
}

// Opens the system font for fontName_ when the label has no font yet. After a failure the next
// layout tries again.
bool Label::ensureFont() {
    if (trueType_ || bitmapFont_)
        return true;
    return openTrueType(FontCache::instance().systemFontFile(fontName_), fontSize_);
}

// One font serves the whole text, so a single character missing from the label's own font can
// switch all of it to the fallback. trueType_ itself is left alone, which lets a later text return
// to it. Needs trueType_ to be set.
std::shared_ptr<const TrueTypeFont> Label::fontForText() const {
    if (trueType_->hasGlyphsFor(text_))
        return trueType_;
    FontCache& cache = FontCache::instance();
    const std::string& fallbackFile = cache.fallbackFontFile();
    // The same file would lack the same glyphs, so there is no point in opening it.
    if (fallbackFile.empty() || fallbackFile == trueType_->getPath())
        return trueType_;
    std::shared_ptr<const TrueTypeFont> fallback =
        cache.getFont(fallbackFile, trueType_->getPixelSize());
    // A fallback that covers only part of the text is turned down in favour of the label's own
    // font.
    return fallback && fallback->hasGlyphsFor(text_) ? fallback : trueType_;
}

void Label::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    updateLayout();
}

void Label::setSystemFontName(const std::string& fontName) {
    // Layout prefers the bitmap font, so a TrueType font opened here would not show.
    assert(kind_ != Kind::BitmapFont && "a bitmap-font label keeps its font");
    // On failure the name, kind and layout all stay as they were.
    if (!openTrueType(FontCache::instance().systemFontFile(fontName), fontSize_))
        return;
    kind_ = Kind::SystemFont;
    fontName_ = fontName;
    updateLayout();
}

bool Label::setTTFFontFile(const std::string& fontFile) {
    assert(kind_ != Kind::BitmapFont && "a bitmap-font label keeps its font");
    if (!openTrueType(fontFile, fontSize_))
        return false;
    kind_ = Kind::TrueType;
    fontName_ = fontFile;
    updateLayout();
    return true;
}

void Label::setFontSize(float fontSize) {
    assert(kind_ != Kind::BitmapFont && "a bitmap font has one size");
    if (!trueType_) {
        // The system font opens at this size on layout.
        fontSize_ = fontSize;
        updateLayout();
        return;
    }
    // Reopens the file in use by its full path, which suits both system-font and TTF labels and
    // does not map the font name again.
    if (openTrueType(trueType_->getPath(), fontSize))
        updateLayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    updateLayout();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    maxLineWidth_ = maxLineWidth;
    updateLayout();
}

void Label::setLineBreakWithoutSpace(bool breakAnywhere) {
    breakAnywhere_ = breakAnywhere;
    updateLayout();
}

void Label::setHorizontalAlignment(TextHAlignment hAlign) {
    hAlign_ = hAlign;
    updateLayout();
}

void Label::setVerticalAlignment(TextVAlignment vAlign) {
    vAlign_ = vAlign;
    updateLayout();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    updateLayout();
}

void Label::setLineHeight(float lineHeight) {
    lineHeight_ = lineHeight;
    updateLayout();
}

// A positive height set by hand wins; zero or less goes back to the font's own spacing. The result
// is 0 while no font has been laid out.
float Label::getLineHeight() const {
    if (lineHeight_ > 0)
        return lineHeight_;
    if (bitmapFont_)
        return float(bitmapFont_->getLineHeight());
    return textFont_ ? float(textFont_->getLineSkip()) : 0;
}

// Needs no new layout: the shadow changes neither the lines nor the content size.
void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    shadowEnabled_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlurRadius_ = blurRadius;
}

void Label::updateLayout() {
    if (!ensureFont()) {
        // Clears the results of the last layout, so no lines or quads remain that belong to an
        // older state.
        textFont_.reset();
        lines_.clear();
        glyphQuads_.clear();
        setContentSize(Size());
        return;
    }
    // Chosen before getLineHeight() is called below, which reads textFont_ and would otherwise
    // give the spacing of the previous text's font.
    if (!bitmapFont_)
        textFont_ = fontForText();
    TextMeasure measure;
    LineMetrics metrics;
    metrics.lineSpacing = getLineHeight();
    if (bitmapFont_) {
        const BitmapFont& font = *bitmapFont_;
        measure = [&font](const std::string& text) {
            // Measuring runs the same walk as placing, with a callback that does nothing, so line
            // widths agree with where the glyphs land.
            return walkGlyphs(font, text, [](const BitmapGlyph&, float) {});
        };
        metrics.ascent = float(font.getBase());
        metrics.firstLine = float(font.getLineHeight());
    } else {
        const TrueTypeFont& font = *textFont_;
        measure = [&font](const std::string& text) { return float(font.measureWidth(text)); };
        metrics.ascent = float(font.getAscent());
        metrics.firstLine = float(font.getHeight());
    }
    // A set width takes precedence over the maximum: width 200 with maximum 120 wraps at 200,
    // width 0 wraps at 120.
    const float wrapWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    std::vector<std::string> texts;
    // Empty text gives no lines, but the block is still arranged so that the content size is set.
    if (!text_.empty())
        texts = breakLines(text_, measure, wrapWidth, breakAnywhere_);
    TextBlock block = arrangeLines(texts, measure, metrics, dimensions_, hAlign_, vAlign_);
    // Stored first because layoutBitmapGlyphs() reads lines_.
    lines_ = std::move(block.lines);
    layoutBitmapGlyphs();
    setContentSize(block.size);
}

void Label::layoutBitmapGlyphs() {
    // Emptied before the font check, so a repeated layout does not add to old quads.
    glyphQuads_.clear();
    if (!bitmapFont_)
        return;
    const BitmapFont& font = *bitmapFont_;
    char32_t missing = 0;
    for (const LabelLine& line : lines_) {
        // The offset shifts only the images; the lines and the content size ignore it.
        const Vec2 origin = line.baseline + imageOffset_;
        // Node y grows upwards while yOffset counts down from the line top. With the baseline at
        // 10 and base 26 the top is 36; a glyph with yOffset 8 and height 18 then has its bottom
        // at 10, on the baseline.
        const float lineTop = origin.y + float(font.getBase());
        const auto place = [&](const BitmapGlyph& glyph, float pen) {
            const Size size = glyph.source.size;
            // A glyph without an image, such as a space, gets no quad, but walkGlyphs() still
            // advances the pen past it.
            if (size.width <= 0 || size.height <= 0)
                return;
            const Vec2 bottomLeft(origin.x + pen + float(glyph.xOffset),
                                  lineTop - float(glyph.yOffset) - size.height);
            glyphQuads_.push_back(
                {pages_[std::size_t(glyph.page)].get(), glyph.source, Rect(bottomLeft, size)});
        };
        walkGlyphs(font, line.text, place, &missing);
    }
    // Layout runs after nearly every change, so the flag keeps the same label from logging again
    // each time.
    if (missing && !missingGlyphLogged_) {
        missingGlyphLogged_ = true;
        log("bitmap font %s: no glyph for U+%04X", fontName_.c_str(), unsigned(missing));
    }
}

}  // namespace eng
