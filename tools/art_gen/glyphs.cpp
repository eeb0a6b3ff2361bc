/*
 * Describes icons as distance fields, so that they can be drawn at any size. unitDistance() builds
 * each icon from simple shapes in a unit square, joining them with the minimum, and glyphField()
 * maps a point of the target box into that square and scales the distance back.
 */
#include "tools/art_gen/glyphs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art_gen/distance.h"

namespace art {

namespace {

using distance::toBox;
using distance::toCapsule;
using distance::toCircle;
using distance::toPolygon;

// Each icon in a unit square, y down; distances in units of the square's side.
float unitDistance(Glyph glyph, Point p) {
    switch (glyph) {
        case Glyph::Pause:
            return std::min(toBox(p, {0.32f, 0.5f}, 0.1f, 0.34f, 0.05f),
                            toBox(p, {0.68f, 0.5f}, 0.1f, 0.34f, 0.05f));
        case Glyph::Play: {
            static const std::vector<Point> kTriangle = {
                {0.32f, 0.2f}, {0.8f, 0.5f}, {0.32f, 0.8f}};
            // Taking a constant off the distance grows the shape and rounds its corners: the tip
            // at x 0.8 reaches 0.85.
            return toPolygon(p, kTriangle) - 0.05f;
        }
        case Glyph::Check:
            return std::min(toCapsule(p, {0.2f, 0.52f}, {0.42f, 0.74f}, 0.075f),
                            toCapsule(p, {0.42f, 0.74f}, {0.8f, 0.28f}, 0.075f));
        case Glyph::Cross:
            return std::min(toCapsule(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.075f),
                            toCapsule(p, {0.76f, 0.24f}, {0.24f, 0.76f}, 0.075f));
        case Glyph::Plus:
            return std::min(toCapsule(p, {0.5f, 0.2f}, {0.5f, 0.8f}, 0.075f),
                            toCapsule(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.075f));
        case Glyph::Clock: {
            // The absolute value turns the disc into a ring around its outline, here from radius
            // 0.31 to 0.41.
            float rim = std::fabs(toCircle(p, {0.5f, 0.5f}, 0.36f)) - 0.05f;
            float hands = std::min(toCapsule(p, {0.5f, 0.5f}, {0.5f, 0.26f}, 0.045f),
                                   toCapsule(p, {0.5f, 0.5f}, {0.67f, 0.6f}, 0.045f));
            return std::min(rim, hands);
        }
        case Glyph::Shield: {
            static const std::vector<Point> kShield = {{0.5f, 0.14f},  {0.8f, 0.24f},
                                                       {0.76f, 0.56f}, {0.5f, 0.84f},
                                                       {0.24f, 0.56f}, {0.2f, 0.24f}};
            return toPolygon(p, kShield) - 0.03f;
        }
    }
    // A value without a case counts as a full side away from any shape.
    return 1.0f;
}

}  // namespace

// Centres the largest square that fits: a box of 40 by 20 gets a side of 20, starting 10 from the
// left. The side is a divisor, so the box needs a positive width and height. The returned function
// holds copies and may outlive the box.
std::function<float(Point)> glyphField(Glyph glyph, const Box& box) {
    const float side = std::min(box.width, box.height);
    const Point origin{box.x + (box.width - side) / 2.0f, box.y + (box.height - side) / 2.0f};
    return [=](Point p) {
        return unitDistance(glyph, {(p.x - origin.x) / side, (p.y - origin.y) / side}) * side;
    };
}

}  // namespace art
