#pragma once

#include <vector>

#include "tools/art_gen/manifest.h"

// Signed distances from a point to simple shapes, negative inside, in the
// units of the arguments. Shapes are combined by taking the minimum (union).
namespace art::distance {

float toBox(Point p, Point centre, float halfWidth, float halfHeight, float cornerRadius);
float toCircle(Point p, Point centre, float radius);
// Close to the true distance near the outline, which is all coverage needs.
float toEllipse(Point p, Point centre, float radiusX, float radiusY);
float toCapsule(Point p, Point a, Point b, float radius);
// Any simple polygon, either winding.
float toPolygon(Point p, const std::vector<Point>& vertices);

// Fraction of a one-pixel square covered by a shape whose signed distance at
// the square's centre is `d` pixels.
inline float coverage(float d) {
    float c = 0.5f - d;
    return c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
}

}  // namespace art::distance
