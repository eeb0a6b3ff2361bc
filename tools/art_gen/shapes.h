#pragma once

#include <functional>

#include "tools/art_gen/manifest.h"

namespace art {

// The outline of a layer's shape as a signed distance in image pixels
// (negative inside), and the part of the image the shape can reach.
struct ShapeField {
    std::function<float(Point)> distance;
    Box bounds;
};

// Every shape but text, which has no outline of its own (asserted).
ShapeField shapeField(const Layer& layer);

}  // namespace art
