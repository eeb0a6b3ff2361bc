/*
 * Records each draw call as a Shape at the end of shapes_ and rasterises nothing itself. The
 * renderer reads that list back in order, so a later call lies over an earlier one. Rectangles
 * have no kind of their own: both rectangle calls build four corners and go through drawPolygon().
 */
#include "engine/scene/draw_node.h"

#include <algorithm>

namespace eng {

namespace {

constexpr float kRectOutlineWidth = 1;
constexpr Color4F kTransparent(0, 0, 0, 0);

// Goes round the perimeter, so the outline does not cross itself: (0,0) and (4,3) give (0,0),
// (4,0), (4,3), (0,3).
std::vector<Vec2> rectCorners(const Vec2& origin, const Vec2& destination) {
    return {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
}

}  // namespace

DrawNode* DrawNode::create() {
    return createAutoreleased<DrawNode>([](DrawNode& node) { return node.init(); });
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color) {
    Shape dot;
    dot.kind = Shape::Kind::kDot;
    dot.points = {center};
    dot.radius = std::max(radius, 0.0f);
    dot.color = color;
    shapes_.push_back(std::move(dot));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Shape segment;
    segment.kind = Shape::Kind::kSegment;
    segment.points = {from, to};
    segment.radius = std::max(radius, 0.0f);
    segment.color = color;
    shapes_.push_back(std::move(segment));
}

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill,
                           float borderWidth, const Color4F& border) {
    // Returning before a Shape exists keeps every stored polygon at three points or more.
    if (vertices.size() < 3)
        return;
    Shape polygon;
    polygon.kind = Shape::Kind::kPolygon;
    polygon.points = vertices;
    polygon.borderWidth = std::max(borderWidth, 0.0f);
    polygon.color = fill;
    polygon.borderColor = border;
    shapes_.push_back(std::move(polygon));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The colour goes to the border; the transparent fill leaves the inside open.
    drawPolygon(rectCorners(origin, destination), kTransparent, kRectOutlineWidth, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawPolygon(rectCorners(origin, destination), color, 0, kTransparent);
}

}  // namespace eng
