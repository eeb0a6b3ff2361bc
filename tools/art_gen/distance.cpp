/*
 * Measures how far a point lies from a shape's outline, with closed formulas for the box, circle,
 * ellipse and capsule and a walk over the edges for the polygon. The functions keep no state, so
 * threads can call them freely.
 */
#include "tools/art_gen/distance.h"

#include <algorithm>
#include <cmath>

namespace art::distance {

// Folds the point into one quadrant and measures to a box shrunk by the corner radius, which is
// taken off again at the end. With half sizes 4 and radius 1, a point 6 to the right has qx 3 and
// qy -3, so the result is 3 - 1 = 2.
float toBox(Point p, Point centre, float halfWidth, float halfHeight, float cornerRadius) {
    float qx = std::fabs(p.x - centre.x) - halfWidth + cornerRadius;
    float qy = std::fabs(p.y - centre.y) - halfHeight + cornerRadius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
}

float toCircle(Point p, Point centre, float radius) {
    return std::hypot(p.x - centre.x, p.y - centre.y) - radius;
}

float toEllipse(Point p, Point centre, float radiusX, float radiusY) {
    float x = p.x - centre.x;
    float y = p.y - centre.y;
    float k0 = std::hypot(x / radiusX, y / radiusY);
    float k1 = std::hypot(x / (radiusX * radiusX), y / (radiusY * radiusY));
    // At the centre the quotient would be 0/0; the nearest outline there is at the smaller radius.
    if (k1 == 0.0f) {
        return -std::min(radiusX, radiusY);
    }
    return k0 * (k0 - 1.0f) / k1;
}

float toCapsule(Point p, Point a, Point b, float radius) {
    float ex = b.x - a.x;
    float ey = b.y - a.y;
    float wx = p.x - a.x;
    float wy = p.y - a.y;
    float lengthSquared = ex * ex + ey * ey;
    float t =
        lengthSquared > 0.0f ? std::clamp((wx * ex + wy * ey) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return std::hypot(wx - ex * t, wy - ey * t) - radius;
}

float toPolygon(Point p, const std::vector<Point>& v) {
    // Needs at least one vertex. Distances stay squared until the single root at the end.
    float nearest = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        float ex = v[j].x - v[i].x;
        float ey = v[j].y - v[i].y;
        float wx = p.x - v[i].x;
        float wy = p.y - v[i].y;
        float lengthSquared = ex * ex + ey * ey;
        float t = lengthSquared > 0.0f ? std::clamp((wx * ex + wy * ey) / lengthSquared, 0.0f, 1.0f)
                                       : 0.0f;
        float bx = wx - ex * t;
        float by = wy - ey * t;
        nearest = std::min(nearest, bx * bx + by * by);
        // Crossing count along x decides inside or outside.
        bool above = p.y >= v[i].y;
        bool below = p.y < v[j].y;
        bool left = ex * wy > ey * wx;
        // Each edge counts for a half-open range of y, so a vertex shared by two edges is not
        // crossed twice.
        if ((above && below && left) || (!above && !below && !left)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(nearest);
}

}  // namespace art::distance
