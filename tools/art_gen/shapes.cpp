/*
 * Turns a layer's geometry into a function that gives the signed distance at any point, with a box
 * that limits where a painter has to sample it. Stars, triangles, arrows and free polygons are
 * first reduced to vertex lists and share one polygon field; the other shapes call a distance
 * function directly, and icons come from glyphField. The returned functions hold copies of what
 * they need, so they stay valid after the layer is gone.
 */
#include "tools/art_gen/shapes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "tools/art_gen/distance.h"
#include "tools/art_gen/glyphs.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

Point centreOf(const Box& box) {
    return {box.x + box.width / 2.0f, box.y + box.height / 2.0f};
}

// Tips on the circle inscribed in the box, the first pointing up; moved so the
// star's own height is centred in the box.
std::vector<Point> starVertices(const Layer& layer) {
    // Vertices alternate between the outer and the inner radius, half a tip apart. As y grows
    // downwards, the starting angle of -90 degrees points up.
    const Point centre = centreOf(layer.box);
    const float outer = std::min(layer.box.width, layer.box.height) / 2.0f;
    const float inner = outer * layer.innerRatio;
    std::vector<Point> vertices;
    float top = centre.y;
    float bottom = centre.y;
    for (int i = 0; i < 2 * layer.tips; ++i) {
        float angle = -kPi / 2.0f + kPi * float(i) / float(layer.tips);
        float radius = i % 2 == 0 ? outer : inner;
        Point vertex{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        top = std::min(top, vertex.y);
        bottom = std::max(bottom, vertex.y);
        vertices.push_back(vertex);
    }
    // A star with an odd number of tips reaches further up than down. With 5 tips and an outer
    // radius of 100 it spans from -100 to about +81 around the centre, so it moves down by about
    // 9.5.
    const float shift = centre.y - (top + bottom) / 2.0f;
    for (Point& vertex : vertices) {
        vertex.y += shift;
    }
    return vertices;
}

// Points given along the pointing direction (u from the box's back edge to its
// front) and across it (v from the middle), placed in the box.
std::vector<Point> orient(const Box& box, Direction direction,
                          const std::vector<std::pair<float, float>>& alongAcross) {
    const Point centre = centreOf(box);
    std::vector<Point> vertices;
    // Only the forward axis is mirrored: in a box with x 10 and width 40, u = 40 lands at x 50 for
    // Right and at x 10 for Left. The winding therefore differs between directions, which
    // toPolygon accepts.
    for (auto [u, v] : alongAcross) {
        switch (direction) {
            case Direction::Right:
                vertices.push_back({box.x + u, centre.y + v});
                break;
            case Direction::Left:
                vertices.push_back({box.x + box.width - u, centre.y + v});
                break;
            case Direction::Down:
                vertices.push_back({centre.x + v, box.y + u});
                break;
            case Direction::Up:
                vertices.push_back({centre.x + v, box.y + box.height - u});
                break;
        }
    }
    return vertices;
}

// Length is measured along the pointing direction and breadth across it, so the box's sides swap
// roles between horizontal and vertical. The tip touches the middle of the front edge and the base
// fills the back edge.
std::vector<Point> triangleVertices(const Layer& layer) {
    bool across = layer.direction == Direction::Left || layer.direction == Direction::Right;
    float length = across ? layer.box.width : layer.box.height;
    float breadth = across ? layer.box.height : layer.box.width;
    return orient(layer.box, layer.direction,
                  {{0.0f, -breadth / 2.0f}, {length, 0.0f}, {0.0f, breadth / 2.0f}});
}

// The head takes the front half of the length; the shaft is 40 % as broad.
std::vector<Point> arrowVertices(const Layer& layer) {
    // In a box of 100 x 50 pointing right, length is 100, half is 25, shaft is 10 and neck is 50:
    // a shaft 20 high runs to the middle, where the head widens to the full 50.
    bool across = layer.direction == Direction::Left || layer.direction == Direction::Right;
    float length = across ? layer.box.width : layer.box.height;
    float half = (across ? layer.box.height : layer.box.width) / 2.0f;
    float shaft = half * 0.4f;
    float neck = length * 0.5f;
    return orient(layer.box, layer.direction,
                  {{0.0f, -shaft},
                   {neck, -shaft},
                   {neck, -half},
                   {length, 0.0f},
                   {neck, half},
                   {neck, shaft},
                   {0.0f, shaft}});
}

// Needs at least one point, since the first one seeds all four limits. The margin is added on
// every side, so width and height grow by twice its value.
Box boundsOf(const std::vector<Point>& points, float margin) {
    float left = points[0].x;
    float right = points[0].x;
    float top = points[0].y;
    float bottom = points[0].y;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left - margin, top - margin, right - left + 2.0f * margin,
            bottom - top + 2.0f * margin};
}

ShapeField polygonField(std::vector<Point> vertices) {
    // Must be computed before the vertices are moved into the lambda, which leaves this vector
    // without its points.
    Box bounds = boundsOf(vertices, 0.0f);
    return {[vertices = std::move(vertices)](Point p) { return distance::toPolygon(p, vertices); },
            bounds};
}

}  // namespace

ShapeField shapeField(const Layer& layer) {
    const Box box = layer.box;
    const Point centre = centreOf(box);
    const float halfWidth = box.width / 2.0f;
    const float halfHeight = box.height / 2.0f;
    const float shortHalf = std::min(halfWidth, halfHeight);
    switch (layer.shape) {
        case ShapeKind::Rect:
            return {
                [=](Point p) { return distance::toBox(p, centre, halfWidth, halfHeight, 0.0f); },
                box};
        case ShapeKind::Rounded: {
            // Copied to a local so that the lambda captures one float; naming `layer` inside it
            // would copy the whole layer.
            float radius = layer.radius;
            return {
                [=](Point p) { return distance::toBox(p, centre, halfWidth, halfHeight, radius); },
                box};
        }
        case ShapeKind::Bar:
            // A corner radius of half the shorter side rounds the ends into half circles: a box of
            // 100 x 20 gets a radius of 10.
            return {[=](Point p) {
                        return distance::toBox(p, centre, halfWidth, halfHeight, shortHalf);
                    },
                    box};
        case ShapeKind::Circle:
            return {[=](Point p) { return distance::toCircle(p, centre, shortHalf); }, box};
        case ShapeKind::Ellipse:
            return {[=](Point p) { return distance::toEllipse(p, centre, halfWidth, halfHeight); },
                    box};
        case ShapeKind::Ring: {
            float halfBand = layer.thickness / 2.0f;
            // The band is centred on this circle so that its outer edge touches the box. With a
            // shorter side of 100 and a thickness of 20, the middle radius is 40: the distance is
            // 0 at radii 30 and 50 and -10 at 40.
            float middle = shortHalf - halfBand;
            return {[=](Point p) {
                        return std::fabs(distance::toCircle(p, centre, middle)) - halfBand;
                    },
                    box};
        }
        case ShapeKind::Star:
            return polygonField(starVertices(layer));
        case ShapeKind::Triangle:
            return polygonField(triangleVertices(layer));
        case ShapeKind::Arrow:
            return polygonField(arrowVertices(layer));
        case ShapeKind::Polygon:
            return polygonField(layer.vertices);
        case ShapeKind::Segment: {
            Point from = layer.from;
            Point to = layer.to;
            float radius = layer.width / 2.0f;
            // The round ends reach half the stroke width beyond the end points, so the bounds need
            // that margin; the layer's box plays no part here.
            return {[=](Point p) { return distance::toCapsule(p, from, to, radius); },
                    boundsOf({from, to}, radius)};
        }
        case ShapeKind::Glyph:
            return {glyphField(layer.glyph, box), box};
        case ShapeKind::Text:
            break;
    }
    assert(false && "text layers have no shape field");
    // Where asserts are disabled, a constant distance of 1 gives a coverage of 0 everywhere, so
    // nothing would be painted.
    return {[](Point) { return 1.0f; }, box};
}

}  // namespace art
