/*
 * Turns a list of characters into a packed glyph page and the text that maps it.
 * renderBitmapFont() first renders every character to its own surfaces and measures the ink,
 * because the gradient and the line height depend on the extent of all of them. Only then does
 * pack() assign page positions, which drawGlyph() and fntText() both read. writeBitmapFont() puts
 * the two results on disk. Vertical positions are compared relative to the baseline, since glyphs
 * may come from two different fonts.
 */
#include "tools/art_gen/font_page.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "tools/art_gen/font_files.h"
#include "tools/art_gen/png_file.h"

namespace art {

namespace {

constexpr int kSpacing = 2;  // empty pixels between glyphs on the page
constexpr int kMaxPageWidth = 1024;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

// One TrueType file at the font's size: plain, and outlined when the glyphs
// have a border.
struct FontPair {
    Font fill;
    Font outline;

    // False, with a message, when the file cannot be opened.
    bool open(const std::string& file, int size, int inset, std::string* error) {
        fill.reset(TTF_OpenFont(file.c_str(), size));
        // A second handle to the same file, because the outline width is a setting of the whole
        // font and the fill must stay plain.
        outline.reset(inset > 0 ? TTF_OpenFont(file.c_str(), size) : nullptr);
        if (!fill || (inset > 0 && !outline)) {
            *error = "cannot open the font " + file + ": " + TTF_GetError();
            return false;
        }
        if (outline) {
            TTF_SetFontOutline(outline.get(), inset);
        }
        return true;
    }
    // Asks the fill font, so open() must have succeeded first.
    bool provides(char32_t code) const { return TTF_GlyphIsProvided32(fill.get(), Uint32(code)); }
};

// Keeps SDL_ttf initialised while a font is made (TTF_Init counts its calls).
struct TtfSession {
    TtfSession() { TTF_Init(); }
    ~TtfSession() { TTF_Quit(); }
};

// Rendered white on transparency: the alpha channel is the coverage.
float coverageAt(const SDL_Surface* surface, int x, int y) {
    // drawGlyph() walks the outline's ink rectangle, which reaches beyond the smaller fill
    // surface; out there the fill has no coverage.
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return 0.0f;
    }
    // The pitch counts bytes and may include padding, so the row is found in bytes before the
    // pointer is read as 32-bit pixels.
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b, &a);
    return float(a) / 255.0f;
}

// One character as rendered: its ink rectangle, pen and baseline are in the
// outer surface (the outline's when there is one, which is larger by the
// outline width on every side).
struct RenderedGlyph {
    char32_t code = 0;
    Surface fill;
    Surface outline;
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;  // right, bottom one past
    // Column of the pen in the outer surface; fntText() subtracts it to get the xoffset.
    int penX = 0;
    int baseline = 0;
    // How far the pen moves on after this character, border included.
    int advance = 0;
    // Top left corner of the ink on the page, set by pack(); it stays 0, 0 for a glyph without
    // ink.
    int pageX = 0, pageY = 0;

    const SDL_Surface* outer() const { return outline ? outline.get() : fill.get(); }
    // After findInk() on a blank surface the left edge is the surface width and the right edge is
    // 0, so the test fails as it should.
    bool hasInk() const { return inkRight > inkLeft && inkBottom > inkTop; }
    int width() const { return hasInk() ? inkRight - inkLeft : 0; }
    int height() const { return hasInk() ? inkBottom - inkTop : 0; }
};

// Shrinks the rectangle around the pixels with any coverage. The left and top start at the far
// edges, while the right and bottom rely on their initial 0, so this expects a freshly made glyph.
void findInk(RenderedGlyph* glyph) {
    const SDL_Surface* surface = glyph->outer();
    glyph->inkLeft = surface->w;
    glyph->inkTop = surface->h;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (coverageAt(surface, x, y) > 0.0f) {
                glyph->inkLeft = std::min(glyph->inkLeft, x);
                glyph->inkTop = std::min(glyph->inkTop, y);
                glyph->inkRight = std::max(glyph->inkRight, x + 1);
                glyph->inkBottom = std::max(glyph->inkBottom, y + 1);
            }
        }
    }
}

// `fonts` provides the character.
bool renderGlyph(const TextChar& character, const FontPair& fonts, int inset, RenderedGlyph* glyph,
                 std::string* error) {
    const std::string& text = character.bytes;
    TTF_Font* font = fonts.fill.get();
    TTF_Font* outlineFont = fonts.outline.get();
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // The metrics come from the plain font even when there is an outline; the border width is
    // added by hand below.
    if (TTF_GlyphMetrics32(font, Uint32(character.code), &minX, &maxX, &minY, &maxY, &advance) !=
        0) {
        *error = "the font has no glyph for \"" + text + "\"";
        return false;
    }
    const SDL_Color white{255, 255, 255, 255};
    glyph->code = character.code;
    glyph->fill.reset(TTF_RenderUTF8_Blended(font, text.c_str(), white));
    if (outlineFont) {
        glyph->outline.reset(TTF_RenderUTF8_Blended(outlineFont, text.c_str(), white));
    }
    if (!glyph->fill || (outlineFont && !glyph->outline)) {
        *error = "cannot render \"" + text + "\": " + TTF_GetError();
        return false;
    }
    // A text surface starts at the pen unless the glyph reaches left of it.
    glyph->penX = std::max(0, -minX) + inset;
    // The ascent is that of the plain font, and the outline surface has one more border width
    // above it. An ascent of 22 with a border of 3 puts the baseline at row 25.
    glyph->baseline = TTF_FontAscent(font) + inset;
    // One border width is added, not two, so the advance leaves room for a single border between
    // neighbours.
    glyph->advance = advance + inset;
    findInk(glyph);
    return true;
}

// Shelves of glyphs, left to right, each shelf as high as its tallest glyph.
// Returns the page size.
SDL_Point pack(std::vector<RenderedGlyph>& glyphs) {
    // The width starts at 1 and the height has a floor of 1 below, because a Canvas must not be
    // empty.
    int x = 0, y = 0, shelfHeight = 0, width = 1;
    for (RenderedGlyph& glyph : glyphs) {
        if (!glyph.hasInk()) {
            continue;
        }
        // A glyph at the start of a shelf is placed even when it is wider than the limit, and the
        // page then grows to hold it. Otherwise, at x 1000 a glyph 30 wide would end at 1030, so
        // it opens a new shelf.
        if (x > 0 && x + glyph.width() > kMaxPageWidth) {
            x = 0;
            y += shelfHeight + kSpacing;
            shelfHeight = 0;
        }
        glyph.pageX = x;
        glyph.pageY = y;
        x += glyph.width() + kSpacing;
        // x already includes the gap after this glyph, which the page does not need at its right
        // edge.
        width = std::max(width, x - kSpacing);
        shelfHeight = std::max(shelfHeight, glyph.height());
    }
    return {width, std::max(1, y + shelfHeight)};
}

// Scales all four components, because a premultiplied colour must fade together with its alpha;
// scaling the alpha alone would leave the edges too bright.
void blendCoverage(Canvas* page, int x, int y, const Rgba& premultipliedColour, float coverage) {
    if (coverage <= 0.0f) {
        return;
    }
    page->blend(x, y,
                {premultipliedColour.r * coverage, premultipliedColour.g * coverage,
                 premultipliedColour.b * coverage, premultipliedColour.a * coverage});
}

// `lineTop` is the union ink's top relative to the baseline; the gradient
// spans `lineHeight` from there.
void drawGlyph(const RenderedGlyph& glyph, const Layer& paint, int inset, int lineTop,
               int lineHeight, Canvas* page) {
    const Rgba border = premultiplied(paint.border);
    for (int y = glyph.inkTop; y < glyph.inkBottom; ++y) {
        // Samples at the middle of the row. With the baseline at 22, lineTop -20 and lineHeight
        // 25, row 2 gives 0.5 / 25 = 0.02 and row 26 gives 24.5 / 25 = 0.98.
        const float t = (float(y - glyph.baseline - lineTop) + 0.5f) / float(lineHeight);
        const Rgba fill = paintAt(paint.fill, t);
        for (int x = glyph.inkLeft; x < glyph.inkRight; ++x) {
            const int pageX = glyph.pageX + x - glyph.inkLeft;
            const int pageY = glyph.pageY + y - glyph.inkTop;
            // The border goes down first so that the fill covers it where they overlap.
            if (glyph.outline) {
                blendCoverage(page, pageX, pageY, border, coverageAt(glyph.outline.get(), x, y));
            }
            // Converts from outline to fill coordinates: with a border of 3, pixel (3, 3) of the
            // outline surface is (0, 0) of the fill.
            blendCoverage(page, pageX, pageY, fill,
                          coverageAt(glyph.fill.get(), x - inset, y - inset));
        }
    }
}

// Takes for granted an extension of four characters with its dot: "fonts/title.fnt" gives "title".
std::string stemOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.size() - 4);
}

std::string fntText(const FontEntry& font, const std::vector<RenderedGlyph>& glyphs, int lineTop,
                    int lineHeight, SDL_Point pageSize) {
    const std::string stem = stemOf(font.path);
    std::ostringstream out;
    out << "info face=\"" << stem << "\" size=" << font.glyphs.textSize
        << " bold=" << (font.glyphs.bold ? 1 : 0)
        << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << kSpacing << "," << kSpacing << "\n";
    // lineTop is negative when ink rises above the baseline, so -20 puts the base 20 pixels below
    // the top of the line.
    out << "common lineHeight=" << lineHeight << " base=" << -lineTop << " scaleW=" << pageSize.x
        << " scaleH=" << pageSize.y << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << stemOf(font.pagePath) << ".png\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const RenderedGlyph& glyph : glyphs) {
        // Measured from the top of the common line, so the highest glyph gets 0. Ink starting at
        // row 8 with the baseline at 22 and lineTop -20 gets 6.
        const int yOffset = glyph.hasInk() ? glyph.inkTop - glyph.baseline - lineTop : 0;
        // Negative when the ink starts left of the pen.
        const int xOffset = glyph.hasInk() ? glyph.inkLeft - glyph.penX : 0;
        out << "char id=" << uint32_t(glyph.code) << " x=" << glyph.pageX << " y=" << glyph.pageY
            << " width=" << glyph.width() << " height=" << glyph.height() << " xoffset=" << xOffset
            << " yoffset=" << yOffset << " xadvance=" << glyph.advance << " page=0 chnl=15\n";
    }
    return out.str();
}

}  // namespace

std::optional<BitmapFontPage> renderBitmapFont(const FontEntry& font, std::string* error) {
    // Declared before the fonts, so that it is destroyed after them: they must be closed before
    // TTF_Quit().
    TtfSession session;
    // Rounds to whole pixels but keeps at least one for a thin border: 2.5 becomes 3, and 0.3
    // becomes 1 rather than disappearing.
    const int inset = font.glyphs.hasBorder ? std::max(1, int(font.glyphs.borderWidth + 0.5f)) : 0;
    FontPair latin;
    if (!latin.open(latinFontFile(font.glyphs.bold), font.glyphs.textSize, inset, error)) {
        return std::nullopt;
    }
    // Opened for the first character that the Latin font lacks.
    FontPair chinese;
    const std::vector<TextChar> characters = splitUtf8(font.characters);
    std::vector<RenderedGlyph> glyphs(characters.size());
    int lineTop = INT_MAX, lineBottom = INT_MIN;
    for (size_t i = 0; i < characters.size(); ++i) {
        const TextChar& character = characters[i];
        // An empty fill means the second font is not open yet, so it is looked up once at most and
        // fonts that stay within the Latin file never need it.
        if (!latin.provides(character.code) && !chinese.fill) {
            std::string problem;
            const std::string& file = chineseFontFile(&problem);
            if (file.empty()) {
                *error = "the font has no glyph for \"" + character.bytes + "\" (" + problem + ")";
                return std::nullopt;
            }
            if (!chinese.open(file, font.glyphs.textSize, inset, error)) {
                return std::nullopt;
            }
        }
        const bool fromLatin = latin.provides(character.code);
        // When the Latin font lacks the character, the block above has opened the other font or
        // returned, so asking it here is valid.
        if (!fromLatin && !chinese.provides(character.code)) {
            *error = "the font has no glyph for \"" + character.bytes + "\"";
            return std::nullopt;
        }
        RenderedGlyph& glyph = glyphs[i];
        if (!renderGlyph(character, fromLatin ? latin : chinese, inset, &glyph, error)) {
            return std::nullopt;
        }
        if (glyph.hasInk()) {
            // Relative to the baseline, because a row number means something different in each
            // font's surfaces.
            lineTop = std::min(lineTop, glyph.inkTop - glyph.baseline);
            lineBottom = std::max(lineBottom, glyph.inkBottom - glyph.baseline);
        }
    }
    // With no ink at all the limits keep their starting values, INT_MAX and INT_MIN, and this test
    // catches them before they reach the height.
    if (lineTop >= lineBottom) {
        *error = "the characters draw no pixels";
        return std::nullopt;
    }
    // Has to come before the canvas, which takes its size, and before drawing, which uses the
    // positions it stores in the glyphs.
    const SDL_Point pageSize = pack(glyphs);
    BitmapFontPage result{Canvas(pageSize.x, pageSize.y), ""};
    for (const RenderedGlyph& glyph : glyphs) {
        if (glyph.hasInk()) {
            drawGlyph(glyph, font.glyphs, inset, lineTop, lineBottom - lineTop, &result.page);
        }
    }
    result.fnt = fntText(font, glyphs, lineTop, lineBottom - lineTop, pageSize);
    return result;
}

// Writes the page first and the text only after it succeeds, so a failed PNG leaves the ".fnt"
// file untouched. Errors gather in a local string, to be prefixed with the manifest file and the
// font in one place.
bool writeBitmapFont(const FontEntry& font, const std::string& outputRoot, std::string* error) {
    std::string problem;
    std::optional<BitmapFontPage> made = renderBitmapFont(font, &problem);
    if (made && writePng(made->page, outputRoot + "/" + font.pagePath, &problem)) {
        std::ofstream out(outputRoot + "/" + font.path, std::ios::binary);
        out << made->fnt;
        // Flushing here brings out a write error, such as a full disk, while it can still be
        // reported. A file that failed to open ends up here too, since the stream stays in its
        // failed state.
        if (out.flush()) {
            return true;
        }
        problem = outputRoot + "/" + font.path + ": cannot write";
    }
    *error = font.manifestFile + ": \"" + font.path + "\": " + problem;
    return false;
}

}  // namespace art
