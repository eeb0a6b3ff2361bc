/*
 * Keeps file bytes by full path and opened fonts by full path and pixel size, so one file used at
 * three sizes is read once and opened three times. getFont() resolves the path, then tries the
 * fonts, then the bytes, and reads the file last. The system and fallback methods only choose file
 * names, which callers hand to getFont().
 */
#include "engine/scene/font_cache.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/font_face_lookup.h"
#include "engine/scene/font.h"

namespace eng {

namespace {

const char* const kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The language of the game's Chinese texts.
const char* const kFallbackLanguage = "zh-cn";

bool namesBoldFace(std::string name) {
    // std::tolower is undefined for negative values, which bytes of non-ASCII names can be where
    // char is signed.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name.find("bold") != std::string::npos;
}

}  // namespace

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

std::shared_ptr<const TrueTypeFont> FontCache::getFont(const std::string& path, int pixelSize) {
    // Raised before the key is made, so sizes 0 and 1 share one entry.
    if (pixelSize < 1) {
        log("font %s: size %d is too small, using 1", path.c_str(), pixelSize);
        pixelSize = 1;
    }
    const std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    if (fullPath.empty()) {
        log("font %s: file not found", path.c_str());
        return nullptr;
    }
    auto key = std::make_pair(fullPath, pixelSize);
    auto cached = fonts_.find(key);
    if (cached != fonts_.end())
        return cached->second;

    // This inserts an empty pointer for a new path, so each failure below must erase the entry.
    // The reference dies with it and must not be used after the erase.
    std::shared_ptr<const std::vector<uint8_t>>& bytes = files_[fullPath];
    if (!bytes) {
        bool ok = false;
        auto data = FileUtils::instance().getDataFromFile(fullPath, &ok);
        if (!ok || data.empty()) {
            log("font %s: cannot read the file", path.c_str());
            files_.erase(fullPath);
            return nullptr;
        }
        bytes = std::make_shared<const std::vector<uint8_t>>(std::move(data));
    }
    std::shared_ptr<const TrueTypeFont> font = TrueTypeFont::open(fullPath, bytes, pixelSize);
    if (!font) {
        // A failure is not remembered: the next request reads the file again. Sizes opened earlier
        // hold their own pointer to the bytes.
        files_.erase(fullPath);
        return nullptr;
    }
    fonts_.emplace(key, font);
    return font;
}

std::string FontCache::systemFontFile(const std::string& fontName) const {
    const bool bold = namesBoldFace(fontName);
    // Each style falls through by itself: with only a regular file configured, a bold name still
    // goes on to the environment and then the default.
    const std::string& configured = bold ? boldFile_ : regularFile_;
    if (!configured.empty())
        return configured;
    const char* fromEnvironment = std::getenv("TILES_SYSTEM_FONT");
    if (fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return bold ? kDejaVuBold : kDejaVuRegular;
}

void FontCache::setSystemFontFiles(const std::string& regular, const std::string& bold) {
    regularFile_ = regular;
    boldFile_ = bold;
}

const std::string& FontCache::fallbackFontFile() {
    if (!fallbackLookedUp_) {
        // Set before the search, so a failed one is neither repeated nor logged again.
        fallbackLookedUp_ = true;
        std::string problem;
        fallbackFile_ = findFontFileForLanguage(kFallbackLanguage, &problem);
        if (fallbackFile_.empty())
            log("fonts: no font for Chinese text (%s); labels keep their own font",
                problem.c_str());
    }
    return fallbackFile_;
}

void FontCache::setFallbackFontFile(const std::string& file) {
    fallbackFile_ = file;
    fallbackLookedUp_ = !file.empty();
}

void FontCache::removeAllFonts() {
    fonts_.clear();
    files_.clear();
}

}  // namespace eng
