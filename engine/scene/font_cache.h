#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class TrueTypeFont;

// Opens each (font file, pixel size) once and keeps it until removed; the
// file is read once (through FileUtils, so resource decryption applies) and
// shared by its sizes. Also says which file stands behind a system-font name.
// GL thread only.
class FontCache {
  public:
    static FontCache& instance();

    // The font, opened on first use. `path` is looked up in the search paths
    // (or taken as it is when absolute). Null, logged, when the file is
    // missing or not a font. Sizes below 1 pixel become 1 (logged).
    std::shared_ptr<const TrueTypeFont> getFont(const std::string& path, int pixelSize);

    // The font file behind a system-font name. Every name maps to one font:
    // names containing "bold" (any case) to the bold file, the others to the
    // regular one. Files, in order: those given to setSystemFontFiles, else
    // $TILES_SYSTEM_FONT (for both), else the DejaVu Sans pair of
    // fonts-dejavu-core.
    std::string systemFontFile(const std::string& fontName) const;
    // Empty strings go back to the environment / default.
    void setSystemFontFiles(const std::string& regular, const std::string& bold);

    // The font file for text that a label's own font cannot draw (Chinese):
    // the one given to setFallbackFontFile, else the font fontconfig finds for
    // writing Simplified Chinese, looked up on first use. Empty when there is
    // none (logged once): labels then keep their own font.
    const std::string& fallbackFontFile();
    // An empty string looks the font up again on the next use.
    void setFallbackFontFile(const std::string& file);

    // Drops the cache's references; labels keep the fonts they use.
    void removeAllFonts();
    std::size_t size() const { return fonts_.size(); }

  private:
    FontCache() = default;

    std::map<std::pair<std::string, int>, std::shared_ptr<const TrueTypeFont>> fonts_;
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files_;
    std::string regularFile_;
    std::string boldFile_;
    std::string fallbackFile_;
    bool fallbackLookedUp_ = false;
};

}  // namespace eng
