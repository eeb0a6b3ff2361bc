#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class FontFace;

// A TrueType font opened at one pixel size, measured by the platform's
// FontFace, so the numbers here are those the SDL renderer draws with. Get one
// from FontCache; it stays valid for as long as a shared pointer to it is
// held. GL thread only.
class TrueTypeFont {
  public:
    // Opens `fileBytes` (a whole font file, shared with other sizes of it) at
    // `pixelSize`; null, logged with `path`, when it is not a font.
    static std::shared_ptr<TrueTypeFont> open(const std::string& path,
                                              std::shared_ptr<const std::vector<uint8_t>> fileBytes,
                                              int pixelSize);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // The full path the font was read from.
    const std::string& getPath() const { return path_; }
    const std::vector<uint8_t>& getFileBytes() const { return *fileBytes_; }
    int getPixelSize() const { return pixelSize_; }

    // In pixels: top of a line to the baseline, baseline to the bottom
    // (negative), the height of one line, and the recommended distance
    // between baselines.
    int getAscent() const;
    int getDescent() const;
    int getHeight() const;
    int getLineSkip() const;
    // Width in pixels of one line of UTF-8 text, kerning included.
    int measureWidth(const std::string& utf8) const;
    // Whether the font has a glyph of its own for every character of the UTF-8
    // text; control characters ('\n', '\t' ...) need none.
    bool hasGlyphsFor(const std::string& utf8) const;

  private:
    TrueTypeFont(const std::string& path, std::shared_ptr<const std::vector<uint8_t>> fileBytes,
                 int pixelSize, std::unique_ptr<FontFace> face);

    std::string path_;
    std::shared_ptr<const std::vector<uint8_t>> fileBytes_;
    int pixelSize_ = 0;
    std::unique_ptr<FontFace> face_;
};

}  // namespace eng
