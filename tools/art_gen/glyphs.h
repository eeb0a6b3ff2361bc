#pragma once

#include <functional>

#include "tools/art_gen/manifest.h"

namespace art {

// An icon as a signed distance in image pixels, drawn in the largest square
// that fits the box, centred. Each icon is a union of simple shapes, so it
// takes fill and border like any shape.
std::function<float(Point)> glyphField(Glyph glyph, const Box& box);

}  // namespace art
