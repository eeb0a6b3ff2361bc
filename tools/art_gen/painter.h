#pragma once

#include <optional>
#include <string>

#include "tools/art_gen/canvas.h"
#include "tools/art_gen/manifest.h"
#include "tools/art_gen/text_renderer.h"

namespace art {

// Paints one layer over the canvas. Shapes are anti-aliased from their
// distance fields; a border lies inside the outline, the fill within it.
// False, with a message naming the problem, when a text cannot be drawn.
bool paintLayer(const Layer& layer, TextRenderer& text, Canvas* canvas, std::string* error);

// A canvas of the image's size with every layer painted in order; none, with
// a message naming the image and its layer, on the first failure.
std::optional<Canvas> paintImage(const ImageEntry& image, TextRenderer& text, std::string* error);

}  // namespace art
