#pragma once

#include <memory>
#include <string>

#include "tools/art_gen/canvas.h"
#include "tools/art_gen/manifest.h"

namespace art {

// Draws text layers with SDL2_ttf in DejaVu Sans (bold: DejaVu Sans Bold), or,
// for a text with a character DejaVu lacks, the whole text in the Chinese font
// (font_files.h), opening each font and size once. One renderer per thread:
// its fonts are not shared.
class TextRenderer {
  public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Lines are centred on each other and the ink (what the glyphs cover) is
    // centred in the layer's box; a gradient spans the ink's height, a border
    // outlines the glyphs. False, with a message, when a font cannot be
    // opened, neither font has every glyph of the text, or the ink does not
    // fit the box.
    bool draw(const Layer& layer, Canvas* canvas, std::string* error);

  private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace art
