#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"

namespace eng {

// Vector shapes drawn in the node's own space: dots, thick segments with
// round ends, polygons with fill and border, rectangles. Shapes pile up in
// the order they are drawn until clear(). Each shape keeps its own colour;
// the node's displayed opacity multiplies it. The content size stays what
// it is set to (zero by default): shapes may lie anywhere.
class DrawNode : public Node {
  public:
    static DrawNode* create();

    // A filled circle. A negative radius counts as 0.
    void drawDot(const Vec2& center, float radius, const Color4F& color);
    // A line `2 x radius` thick with round ends of that radius.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A closed polygon, filled with `fill`, and with a border `borderWidth`
    // thick centred on its outline (no border when 0). Fewer than 3 vertices
    // draw nothing; the vertices are copied.
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    // A rectangle between two opposite corners: outlined 1 point thick, or solid.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Forgets every shape.
    void clear() { shapes_.clear(); }

    // For the renderer: the shapes in drawing order.
    struct Shape {
        enum class Kind { kDot, kSegment, kPolygon };
        Kind kind = Kind::kDot;
        // Dot: the centre; segment: both ends; polygon: the outline.
        std::vector<Vec2> points;
        // Dot and segment.
        float radius = 0;
        // Dot, segment and polygon fill colour.
        Color4F color;
        // Polygon border; none when the width is 0.
        float borderWidth = 0;
        Color4F borderColor;
    };
    const std::vector<Shape>& getShapes() const { return shapes_; }

    bool isDrawable() const override { return !shapes_.empty(); }
    DrawKind drawKind() const override { return DrawKind::DrawNode; }

  private:
    std::vector<Shape> shapes_;
};

}  // namespace eng
