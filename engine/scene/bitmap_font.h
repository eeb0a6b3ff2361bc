#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

// One character of a bitmap font, in pixels of its page image.
struct BitmapGlyph {
    char32_t id = 0;
    Rect source;       // in the page image, origin top-left
    int xOffset = 0;   // pen position to the image's left edge
    int yOffset = 0;   // line top to the image's top edge
    int xAdvance = 0;  // pen movement after the glyph
    int page = 0;
};

// A bitmap font read from a ".fnt" file in the AngelCode text format (the
// subset docs/formats.md describes): line metrics, page images, glyphs and
// kerning pairs. Immutable once parsed.
class BitmapFont {
  public:
    // Reads the file through FileUtils and parses it; null, logged, when the
    // file is missing or bad.
    static std::shared_ptr<const BitmapFont> load(const std::string& fntPath);
    // Parses a file's text. `fntPath` names the file in log lines; page files
    // are taken relative to its folder. Null, logged with the line number, on
    // any error: unknown lines, missing or malformed values, glyphs outside
    // their page, undeclared pages, or fewer chars / kernings than counted
    // (a truncated file).
    static std::shared_ptr<const BitmapFont> parse(const std::string& text,
                                                   const std::string& fntPath);

    const std::string& getFace() const { return face_; }
    int getSize() const { return size_; }
    // Pixels from one line's top to the next, and from a line's top to its
    // baseline.
    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    // The size every page image is declared to have.
    int getPageWidth() const { return scaleW_; }
    int getPageHeight() const { return scaleH_; }
    // Page image paths by page id, relative to the search paths.
    const std::vector<std::string>& getPagePaths() const { return pagePaths_; }

    // Null when the font has no such character.
    const BitmapGlyph* findGlyph(char32_t id) const;
    // Extra pen movement between two characters; 0 when the pair has none.
    int getKerning(char32_t first, char32_t second) const;
    std::size_t getGlyphCount() const { return glyphs_.size(); }

  private:
    friend class BitmapFontParser;

    std::string face_;
    int size_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0;
    int scaleH_ = 0;
    std::vector<std::string> pagePaths_;
    std::map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, int> kernings_;
};

}  // namespace eng
