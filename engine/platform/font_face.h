#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// One TrueType font file opened at one pixel size by the system's font library
// (SDL2_ttf over FreeType, the library the SDL renderer draws text with, so the
// numbers here match what reaches the screen). The library stays started while
// any face is open. GL thread only.
class FontFace {
  public:
    virtual ~FontFace() = default;

    // In pixels: top of a line to the baseline, baseline to the bottom
    // (negative), the height of one line, and the recommended distance
    // between baselines.
    virtual int getAscent() const = 0;
    virtual int getDescent() const = 0;
    virtual int getHeight() const = 0;
    virtual int getLineSkip() const = 0;
    // Width in pixels of one line of UTF-8 text, kerning included; 0 for empty
    // text and for text the library cannot measure (logged with the path).
    virtual int measureWidth(const std::string& utf8) const = 0;
    // Whether the font has its own glyph for `code` (not the missing-glyph box).
    virtual bool hasGlyph(char32_t code) const = 0;

    // Opens `fileBytes` (a whole font file) at `pixelSize` (> 0); the face keeps
    // a share of the bytes, which the library reads while the face lives; of a
    // collection (.ttc) the first face. Null,
    // logged with `path`, when the library cannot start or the bytes are not a
    // font.
    static std::unique_ptr<FontFace> open(const std::string& path,
                                          std::shared_ptr<const std::vector<uint8_t>> fileBytes,
                                          int pixelSize);
};

}  // namespace eng
