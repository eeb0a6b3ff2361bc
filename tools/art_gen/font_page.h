#pragma once

#include <optional>
#include <string>

#include "tools/art_gen/canvas.h"
#include "tools/art_gen/manifest.h"

namespace art {

// A bitmap font made from the TrueType fonts of the text layers (font_files.h:
// each character from DejaVu, or from the Chinese font when DejaVu lacks it):
// one page holding every character's ink (with its outline) and the ".fnt"
// text in the AngelCode text format (docs/formats.md "Bitmap fonts") that
// maps it.
//
// Lines are as high as the ink of all the characters together, so a label
// of the font is no taller than its glyphs; the baseline keeps the TrueType
// font's. A gradient runs over that same height for every character. A
// character without ink (a space) gets an empty rectangle and its advance.
struct BitmapFontPage {
    Canvas page;
    std::string fnt;
};

// None, with a message, when a TrueType font cannot be opened or neither font
// has one of the characters.
std::optional<BitmapFontPage> renderBitmapFont(const FontEntry& font, std::string* error);

// Renders the font and writes <outputRoot>/<path> and its page beside it.
// False, with a message naming the manifest file and the font, on failure.
bool writeBitmapFont(const FontEntry& font, const std::string& outputRoot, std::string* error);

}  // namespace art
