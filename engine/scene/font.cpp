/*
 * Wraps a platform FontFace as a font of one fixed pixel size. The face is opened before the
 * object is built, so the measuring methods can use face_ without a null check. They pass the
 * face's numbers on unchanged; only the glyph coverage test adds logic.
 */
#include "engine/scene/font.h"

#include <cassert>
#include <utility>

#include "engine/platform/font_face.h"
#include "engine/scene/label_layout.h"

namespace eng {

std::shared_ptr<TrueTypeFont> TrueTypeFont::open(
    const std::string& path, std::shared_ptr<const std::vector<uint8_t>> fileBytes, int pixelSize) {
    assert(fileBytes && pixelSize > 0);
    std::unique_ptr<FontFace> face = FontFace::open(path, fileBytes, pixelSize);
    if (!face)
        return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<TrueTypeFont>(
        new TrueTypeFont(path, std::move(fileBytes), pixelSize, std::move(face)));
}

TrueTypeFont::TrueTypeFont(const std::string& path,
                           std::shared_ptr<const std::vector<uint8_t>> fileBytes, int pixelSize,
                           std::unique_ptr<FontFace> face)
    : path_(path),
      fileBytes_(std::move(fileBytes)),
      pixelSize_(pixelSize),
      face_(std::move(face)) {}

// Defined here because deleting face_ needs the complete FontFace type, which the header only
// declares.
TrueTypeFont::~TrueTypeFont() = default;

int TrueTypeFont::getAscent() const {
    return face_->getAscent();
}
int TrueTypeFont::getDescent() const {
    return face_->getDescent();
}
int TrueTypeFont::getHeight() const {
    return face_->getHeight();
}
int TrueTypeFont::getLineSkip() const {
    return face_->getLineSkip();
}

int TrueTypeFont::measureWidth(const std::string& utf8) const {
    return face_->measureWidth(utf8);
}

bool TrueTypeFont::hasGlyphsFor(const std::string& utf8) const {
    for (const Utf8Char& ch : decodeUtf8(utf8)) {
        // Codes below 0x20 and 0x7F are passed over, so empty text or a lone line break counts as
        // covered.
        if (ch.code >= 0x20 && ch.code != 0x7F && !face_->hasGlyph(ch.code))
            return false;
    }
    return true;
}

}  // namespace eng
